// The built-in player's economy: what to build next, where, and what to sell back when money runs short.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/autoplay/Player.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/market/MarketManager.h"

namespace gunworks::autoplay {

namespace {

constexpr int32_t kStoneMine = 0, kCoalMine = 1, kCopperMine = 2, kIronMine = 3, kPlant = 4, kFarm = 5,
                  kHouse = 6, kLab = 7;
constexpr int kStone = 0, kCoal = 1, kFood = 4, kMoney = 6;
// Tile kinds: 0 coal, 1 iron, 2 copper, 3 stone, 4 plain.
constexpr int32_t kPlain = 4;

// The deposit a mine stands on (tile kind), -1 for the buildings of plain ground.
int32_t DepositOf(int32_t building) {
    switch (building) {
        case kStoneMine:
            return 3;
        case kCoalMine:
            return 0;
        case kCopperMine:
            return 2;
        case kIronMine:
            return 1;
        default:
            return -1;
    }
}

bool IsMetalMine(int32_t b) {
    return b == kCopperMine || b == kIronMine;
}

int32_t Owned(int32_t b) {
    return BuildHelper::Instance().OwnedNumberOfBuilding[static_cast<size_t>(b)];
}

// Money a second the buildings cost in upkeep now.
float MoneyUpkeep() {
    const BuildHelper& catalogue = BuildHelper::Instance();
    float sum = 0.0f;
    for (int32_t n = 0; n < BuildHelper::NumberOfBuilding; ++n)
        sum += catalogue.GetMaintenance(n, kMoney) * static_cast<float>(Owned(n));
    return sum;
}

}  // namespace

bool Player::CanAfford(int32_t building) const {
    const BuildHelper& catalogue = BuildHelper::Instance();
    PlayerHelper::Resources price{};
    for (int r = 0; r < PlayerHelper::NumberOfResource; ++r) price[r] = catalogue.GetPrices(building, r);
    const PlayerHelper& ledger = PlayerHelper::Instance();
    if (!ledger.HasResources(price)) return false;
    return building == kHouse || ledger.PossiblePop(catalogue.GetneedPopulation(building));
}

std::optional<engine::Cell> Player::FirstFreeCell(int32_t building) const {
    const RandomGeneration& map = RandomGeneration::Instance();
    const BuildHelper& catalogue = BuildHelper::Instance();
    if (!map.buildingMap) return std::nullopt;
    for (int32_t x = 0; x < map.width; ++x)
        for (int32_t y = 0; y < map.height; ++y) {
            if (map.buildingMap->At(x, y) != -1) continue;
            const int32_t k = map.Cellmap().At(x, y);
            if (k >= 0 && k < BuildHelper::NumberOfTileKinds &&
                catalogue.placeableTiles[static_cast<size_t>(building)][static_cast<size_t>(k)] == 1)
                return engine::Cell{x, y};
        }
    return std::nullopt;
}

// Mines go where plants reach (or will), close to the headquarters; plants where they reach the most
// metal mines and free metal deposits; farms, houses and labs on plain ground that no deposit needs.
std::optional<engine::Cell> Player::BestCell(int32_t building) const {
    const RandomGeneration& map = RandomGeneration::Instance();
    const BuildHelper& catalogue = BuildHelper::Instance();
    if (!map.buildingMap) return std::nullopt;
    const auto& grid = *map.buildingMap;
    const auto& tiles = map.Cellmap();
    const float cx = static_cast<float>(map.width) / 2.0f, cy = static_cast<float>(map.height) / 2.0f;
    const int32_t reach = std::max(
        1, catalogue.GetRange(*static_cast<const AoEBuilding*>(catalogue.object_templates[kPlant].get())));
    auto around = [&](int32_t x, int32_t y, auto&& visit) {
        for (int32_t dx = -reach; dx <= reach; ++dx)
            for (int32_t dy = -reach + std::abs(dx); dy <= reach - std::abs(dx); ++dy) {
                const int32_t ax = x + dx, ay = y + dy;
                if (ax < 0 || ay < 0 || ax >= map.width || ay >= map.height) continue;
                visit(grid.At(ax, ay), tiles.At(ax, ay));
            }
    };
    float best = -1e30f;
    std::optional<engine::Cell> found;
    for (int32_t x = 0; x < map.width; ++x)
        for (int32_t y = 0; y < map.height; ++y) {
            if (grid.At(x, y) != -1) continue;
            const int32_t k = tiles.At(x, y);
            if (k < 0 || k >= BuildHelper::NumberOfTileKinds ||
                catalogue.placeableTiles[static_cast<size_t>(building)][static_cast<size_t>(k)] != 1)
                continue;
            const int32_t deposit = DepositOf(building);
            if (deposit >= 0 && k != deposit) continue;
            const float dist = std::fabs(static_cast<float>(x) - cx) + std::fabs(static_cast<float>(y) - cy);
            float score = -0.1f * dist;
            if (IsMetalMine(building)) {
                around(x, y, [&](int32_t b, int32_t tile) {
                    if (b == kPlant) score += 10.0f;
                    if (IsMetalMine(b)) score += 1.0f;
                    if (b == -1 && tile != kPlain) score += 0.2f;
                });
            } else if (building == kPlant) {
                around(x, y, [&](int32_t b, int32_t tile) {
                    if (IsMetalMine(b)) score += 10.0f;
                    if (b == kStoneMine || b == kCoalMine) score += 2.0f;
                    if (b == -1 && (tile == 1 || tile == 2)) score += 3.0f;
                });
            } else if (deposit < 0) {
                // Keep the ground next to metal deposits for plants.
                around(x, y, [&](int32_t b, int32_t tile) {
                    if (b == -1 && (tile == 1 || tile == 2)) score -= 1.0f;
                });
            }
            if (score > best) {
                best = score;
                found = engine::Cell{x, y};
            }
        }
    return found;
}

bool Player::Place(int32_t building, engine::Cell cell) {
    BuildHelper& catalogue = BuildHelper::Instance();
    const int32_t before = Owned(building);
    catalogue.BuildButtonClick(building);
    if (!catalogue.IsBuilding || catalogue.currentBuildNum != building) return false;
    catalogue.TouchCell(cell);
    if (Owned(building) <= before) return false;
    ++buildingsPlaced;
    return true;
}

bool Player::Demolish(int32_t building) {
    BuildHelper& catalogue = BuildHelper::Instance();
    const auto& list = catalogue.BuildingList[static_cast<size_t>(building)];
    if (list.empty()) return false;
    const engine::Cell cell = list.back()->cell;
    const int32_t before = Owned(building);
    catalogue.DestroyButtonClick();
    catalogue.TouchCell(cell);
    if (Owned(building) >= before) return false;
    ++buildingsSold;
    return true;
}

// What goes first is what the company misses least for a while: labs, then plants, then houses while
// the workers they house are not needed, then the mines that make the least money.
bool Player::RaiseMoney(float money) {
    PlayerHelper& ledger = PlayerHelper::Instance();
    static constexpr int32_t kOrder[] = {kLab,      kPlant, kHouse,    kStoneMine,
                                         kCoalMine, kFarm,  kIronMine, kCopperMine};
    while (ledger.Money() < money) {
        bool sold = false;
        for (int32_t b : kOrder) {
            if (Owned(b) == 0) continue;
            if (b == kHouse && ledger.MaxPop() - ledger.CurrentPop() < 6) continue;
            if (b == kFarm && Owned(kFarm) == 1 && Owned(kHouse) > 0) continue;
            if (Demolish(b)) {
                sold = true;
                break;
            }
        }
        if (!sold) return false;
    }
    return true;
}

void Player::Build() {
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const ProductionManager& production = ProductionManager::Instance();
    const JournalHelper& journal = JournalHelper::Instance();
    const auto& changes = production.changes;
    const int32_t metal = Owned(kCopperMine) + Owned(kIronMine);
    const int32_t freePop = ledger.MaxPop() - ledger.CurrentPop();
    const double now = Main::Instance().gameSeconds - startSeconds_;

    // Money kept back: a minute of upkeep, and the debt once its deadline comes near.
    float reserve = 60.0f * MoneyUpkeep() + 40.0f;
    const Objective& objective = journal.currentObjective;
    if (objective.debts > 0 && objective.deadline < 200.0f) reserve += static_cast<float>(objective.debts);
    // And what the next event may cost, once it is near.
    reserve = std::max(reserve, eventReserve_);

    // The next building, by what the company lacks most.
    int32_t want = -1;
    const int32_t eaters = Owned(kHouse) + Owned(kLab);
    // Research keeps the designs up with the clients, who ask for what the rivals can make.
    const int32_t labsWanted = std::min<int32_t>(12, 2 + static_cast<int32_t>(now / 150.0));
    if (freePop <= 0 && Owned(kFarm) > 0 && ledger.Food() > 1.0f) {
        want = kHouse;
        planStep = "housing";
    } else if (Owned(kStoneMine) < 3) {
        want = kStoneMine;
        planStep = "first stone";
    } else if (Owned(kCopperMine) < 2) {
        want = kCopperMine;
        planStep = "first copper";
    } else if (Owned(kIronMine) < 1) {
        want = kIronMine;
        planStep = "first iron";
    } else if ((Owned(kFarm) == 0 && freePop <= 3) || (eaters > 0 && changes[kFood] < 0.02f) ||
               (Owned(kFarm) * 6 < eaters + 1 && ledger.Food() < 20.0f)) {
        want = kFarm;
        planStep = "food";
    } else if (freePop < 3 && ledger.Food() > 1.0f) {
        want = kHouse;
        planStep = "housing";
    } else if (Owned(kPlant) > 0 && changes[kCoal] < 0.05f && Owned(kCoalMine) < 2 * Owned(kPlant) + 2) {
        want = kCoalMine;
        planStep = "coal";
    } else if (Owned(kStoneMine) < 3 + metal / 8 || (ledger.Stone() < 20.0f && changes[kStone] < 0.5f)) {
        want = kStoneMine;
        planStep = "stone";
    } else if (Owned(kLab) < labsWanted && metal >= 4 + Owned(kLab) &&
               MarketManager::Instance().market_time_stack > 0) {
        want = kLab;
        planStep = "labs";
    } else if (metal >= 4 * (Owned(kPlant) + 1)) {
        if (Owned(kCoalMine) == 0) {
            want = kCoalMine;
            planStep = "coal";
        } else {
            want = kPlant;
            planStep = "power";
        }
    } else {
        want = Owned(kCopperMine) < 2 * Owned(kIronMine) + 1 ? kCopperMine : kIronMine;
        planStep = "metal";
    }

    const BuildHelper& catalogue = BuildHelper::Instance();
    auto tryBuild = [&](int32_t b) {
        const float price = static_cast<float>(catalogue.GetPrices(b, kMoney));
        if (ledger.Money() - price < reserve || !CanAfford(b)) return false;
        const auto cell = BestCell(b);
        return cell && Place(b, *cell);
    };
    if (tryBuild(want)) return;
    // Short of stone (or coal) for it: the mine that makes it comes first.
    const float stoneShort = static_cast<float>(catalogue.GetPrices(want, kStone)) - ledger.Stone();
    if (stoneShort > 0.0f && stoneShort > 40.0f * changes[kStone] && want != kStoneMine && freePop > 1 &&
        Owned(kStoneMine) < 4 + metal / 3 && tryBuild(kStoneMine))
        return;
    if (ledger.Coal() < static_cast<float>(catalogue.GetPrices(want, kCoal)) && want != kCoalMine &&
        Owned(kCoalMine) < 2 + Owned(kPlant) / 2 && tryBuild(kCoalMine))
        return;
    // What cannot be had yet does not stop the mines that pay for it, unless workers or food are short.
    if (want == kHouse || want == kFarm) return;
    const int32_t mine = Owned(kCopperMine) < 2 * Owned(kIronMine) + 1 ? kCopperMine : kIronMine;
    if (want != mine && ledger.Stone() >= static_cast<float>(catalogue.GetPrices(mine, kStone)) + 30.0f)
        tryBuild(mine);
}

}  // namespace gunworks::autoplay
