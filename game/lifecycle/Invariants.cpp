/*
 * Cross-checks the state of the running managers and only reads it. The three helpers append text
 * lines to one shared vector, and CheckInvariants runs them in a fixed order, adds its own checks
 * of speed and notice queues, and returns the vector. Nothing stops at the first broken rule, so a
 * single fault can give several lines. The managers must already exist, since they are reached
 * through their instances.
 */
#include "game/lifecycle/Invariants.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "game/buildings/BaseBuilding.h"
#include "game/buildings/BuildHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/AlarmHelper.h"

namespace gunworks {

namespace {

void Stocks(std::vector<std::string>& broken) {
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const std::array<std::pair<const char*, float>, 6> stocks{{{"stone", ledger.Stone()},
                                                               {"coal", ledger.Coal()},
                                                               {"copper", ledger.Copper()},
                                                               {"iron", ledger.Iron()},
                                                               {"food", ledger.Food()},
                                                               {"research", ledger.Research()}}};
    // A negative value fails the first test, and so does NaN, because comparing with NaN is false.
    // Positive infinity passes it and is caught by isfinite.
    for (const auto& [name, value] : stocks)
        if (!(value >= 0.0f) || !std::isfinite(value))
            broken.push_back(fmt::format("{} stock is {}", name, value));
    // Money may be negative, so only NaN and the infinities are reported.
    if (!std::isfinite(ledger.Money())) broken.push_back(fmt::format("money is {}", ledger.Money()));
    if (ledger.CurrentPop() < 0) broken.push_back(fmt::format("population is {}", ledger.CurrentPop()));
}

// Compares three records of the same buildings: map cells, counter and list, with the list's
// length as the reference. Matching totals are not enough: a building of kind 2 listed at (3, 4)
// while the map holds 2 at (5, 4) tallies 1 against 1, and only the lookup by cell finds it.
void Buildings(std::vector<std::string>& broken) {
    const BuildHelper& catalogue = BuildHelper::Instance();
    const RandomGeneration& map = RandomGeneration::Instance();
    // Starts at zero and stays so without a map: then no buildings is consistent, while a listed
    // one is reported.
    std::array<int64_t, BuildHelper::NumberOfBuilding> onMap{};
    if (map.buildingMap) {
        const auto& cells = *map.buildingMap;
        for (int32_t y = 0; y < cells.Height(); ++y)
            for (int32_t x = 0; x < cells.Width(); ++x) {
                const int32_t n = cells.At(x, y);
                // The range test must come before n is used as an index. Outside that range, -1
                // and centerBuildNum are accepted but not tallied.
                if (n >= 0 && n < BuildHelper::NumberOfBuilding)
                    ++onMap[static_cast<size_t>(n)];
                else if (n != -1 && n != RandomGeneration::centerBuildNum)
                    broken.push_back(fmt::format("map cell ({}, {}) holds {}", x, y, n));
            }
    }
    for (int32_t n = 0; n < BuildHelper::NumberOfBuilding; ++n) {
        const auto& list = catalogue.BuildingList[static_cast<size_t>(n)];
        const auto length = static_cast<int64_t>(list.size());
        if (catalogue.OwnedNumberOfBuilding[static_cast<size_t>(n)] != length)
            broken.push_back(fmt::format("{} buildings of kind {} counted, {} listed",
                                         catalogue.OwnedNumberOfBuilding[static_cast<size_t>(n)], n, length));
        if (onMap[static_cast<size_t>(n)] != length)
            broken.push_back(fmt::format("{} cells of the map hold kind {}, {} buildings of it are listed",
                                         onMap[static_cast<size_t>(n)], n, length));
        for (const BaseBuilding* b : list) {
            // An empty entry still counts in the list's length, but must be skipped before the
            // checks below dereference it.
            if (!b) {
                broken.push_back(fmt::format("an empty entry among the buildings of kind {}", n));
                continue;
            }
            if (b->buildingNum != n)
                broken.push_back(fmt::format("a building of kind {} is listed under {}", b->buildingNum, n));
            // The order matters: the map must exist and contain the cell before At reads it. The
            // cell is compared with the list's kind, so a kind 3 building listed under 2, on a
            // cell holding 3, is reported here too.
            if (!map.buildingMap || !map.buildingMap->Contains(b->cell.x, b->cell.y) ||
                map.buildingMap->At(b->cell.x, b->cell.y) != n)
                broken.push_back(fmt::format("the building of kind {} at ({}, {}) is not on the map", n,
                                             b->cell.x, b->cell.y));
        }
    }
}

void Market(std::vector<std::string>& broken) {
    for (const GoodsPtr& g : GoodsManager::Instance().goodsInfos) {
        if (!g) {
            broken.push_back("an empty goods record");
            continue;
        }
        if (g->quantity < 1)
            broken.push_back(
                fmt::format("goods record {} of owner {} holds {} units", g->index, g->owner, g->quantity));
        if (g->price < 1 || g->price > 999)
            broken.push_back(
                fmt::format("goods record {} of owner {} is priced {}", g->index, g->owner, g->price));
    }
    const Order& order = MarketManager::Instance().currentOrder;
    // Both ends are allowed: of 50 units ordered, 50 or 0 to go passes, while 51 or -1 is
    // reported.
    if (order.remainOrder < 0 || order.remainOrder > order.orderQuantity)
        broken.push_back(fmt::format("the order wanted {} units and has {} to go", order.orderQuantity,
                                     order.remainOrder));
    const RivalHelper& rivals = RivalHelper::Instance();
    if (static_cast<int64_t>(rivals.rivals.size()) != rivals.NumberOfRiveals)
        broken.push_back(
            fmt::format("{} rivals counted, {} listed", rivals.NumberOfRiveals, rivals.rivals.size()));
}

}  // namespace

std::vector<std::string> CheckInvariants() {
    std::vector<std::string> broken;
    Stocks(broken);
    Buildings(broken);
    Market(broken);
    const float speed = Main::Instance().gameSpeed;
    // Exact comparison works because 0, 1 and 2 have exact float values; NaN differs from all
    // three and is reported.
    if (speed != 0.0f && speed != 1.0f && speed != 2.0f)
        broken.push_back(fmt::format("game speed is {}", speed));
    const AlarmHelper& notices = AlarmHelper::Instance();
    // Both queues are compared with popUpNum, which is enough to prove all three lengths equal.
    if (notices.removeLength.size() != notices.popUpNum.size() ||
        notices.skipTimers.size() != notices.popUpNum.size())
        broken.push_back(fmt::format("the notice strip's queues hold {}, {} and {} lines",
                                     notices.removeLength.size(), notices.skipTimers.size(),
                                     notices.popUpNum.size()));
    return broken;
}

}  // namespace gunworks
