#include "game/buildings/ProductionManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/console/Console.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/BuildingConsole.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingUIHelper.h"

namespace gunworks {

namespace {
constexpr int kFood = 4;
constexpr int kResearch = 5;
constexpr int kMoney = 6;
constexpr int kCoal = 1;
}  // namespace

void ProductionManager::Update(float frameSeconds) {
    const Main& main = Main::Instance();
    if (main.loading || main.pause || main.gameSpeed == 0.0f) return;
    timer += frameSeconds * main.gameSpeed;
    if (timer >= 1.0f) {
        timer = 0.0f;
        ProductionOutput(false);
    }
}

bool ProductionManager::Overpopulated() const {
    const PlayerHelper& ledger = PlayerHelper::Instance();
    return ledger.CurrentPop() > ledger.MaxPop();
}

bool ProductionManager::HasMaintenance(int32_t n, int32_t r) const {
    if (!(BuildHelper::Instance().GetMaintenance(n, r) > 0.0f)) return true;
    return PlayerHelper::Instance().Item(r) > 0.0f;
}

// The rules of one building depend only on its number, the research, the policies and the buffs,
// none of which changes during a tick: they are taken once per kind, and the per-building work is
// the arithmetic the rules give, in the same order, so the stocks come out bit for bit the same.
void ProductionManager::ProductionOutput(bool fake) {
    dummy_changes = {};
    BuildHelper& catalogue = BuildHelper::Instance();
    PlayerHelper& ledger = PlayerHelper::Instance();
    const bool over = Overpopulated();
    // The stocks as the ledger keeps them: each step is one building's addition or upkeep, with the
    // ledger's floor at 0, written back once at the end (money only falls in a tick, so it is below
    // 0 at the end exactly when some step took it there).
    std::array<float, PlayerHelper::NumberOfResource> stock{};
    for (int r = 0; r < PlayerHelper::NumberOfResource; ++r) stock[r] = ledger.Item(r);

    auto produce = [&](int32_t n, int32_t r) {
        const BuildHelper::OutputTerms terms = catalogue.GetOutputTerms(n);
        // Kept in locals through the pass: as references into the arrays they could alias the
        // buildings' own float fields, and every step would store them and read the building again.
        float sum = dummy_changes[r];
        float s = stock[r];
        for (BaseBuilding* b : catalogue.BuildingList[n]) {
            if (!b->active) continue;
            float a = BuildHelper::ApplyOutputTerms(static_cast<ResourceBuilding*>(b)->outPut, terms) *
                      b->currentEfficiency;
            if (over) a *= 0.25f;
            if (!(a > 0.0f)) continue;
            s = std::max(s + a, 0.0f);
            sum += a;
        }
        dummy_changes[r] = sum;
        stock[r] = s;
    };
    // Upkeep in `r`, and in money when `withMoney`; a stock that cannot cover it falls to 0.
    auto upkeep = [&](int32_t n, int32_t r, bool withMoney) {
        float m = catalogue.GetMaintenance(n, r);
        float mm = withMoney ? catalogue.GetMaintenance(n, kMoney) : 0.0f;
        if (over) {
            m *= 2.0f;
            mm *= 2.0f;
        }
        return std::pair{m, mm};
    };
    auto pay = [&](int32_t r, std::pair<float, float> cost) {
        if (cost.first > 0.0f) {
            stock[r] = std::max(stock[r] - cost.first, 0.0f);
            dummy_changes[r] -= cost.first;
        }
        if (cost.second > 0.0f) {
            stock[kMoney] = stock[kMoney] - cost.second;
            dummy_changes[kMoney] -= cost.second;
        }
    };

    for (int32_t r = 0; r < 4; ++r) produce(r, r);
    const auto plantCost = upkeep(4, kCoal, false);
    for (BaseBuilding* b : catalogue.BuildingList[4])
        if (b->active) pay(kCoal, plantCost);
    produce(5, kFood);
    const auto houseCost = upkeep(6, kFood, true);
    for (BaseBuilding* b : catalogue.BuildingList[6])
        if (b->active) pay(kFood, houseCost);
    // A lab without food makes nothing but still pays its upkeep. The food check is made afresh for
    // each lab, since the labs before it may have eaten the last of it.
    const BuildHelper::OutputTerms lab = catalogue.GetOutputTerms(7);
    const auto labCost = upkeep(7, kFood, true);
    const bool labFoodFree = !(catalogue.GetMaintenance(7, kFood) > 0.0f);
    for (BaseBuilding* b : catalogue.BuildingList[7]) {
        if (!b->active) continue;
        if (labFoodFree || stock[kFood] > 0.0f) {
            float a = BuildHelper::ApplyOutputTerms(static_cast<ResourceBuilding*>(b)->outPut, lab) *
                      b->currentEfficiency;
            if (over) a *= 0.25f;
            if (a > 0.0f) {
                stock[kResearch] = std::max(stock[kResearch] + a, 0.0f);
                dummy_changes[kResearch] += a;
            }
        }
        pay(kFood, labCost);
    }
    if (!fake) {
        for (int r = 0; r < kMoney; ++r) ledger.SetItem(r, stock[r]);
        if (stock[kMoney] != ledger.Money()) ledger.SetMoney(stock[kMoney]);
    }
    FreeResearchPoint(fake);
    changes = dummy_changes;

    ledger.ResourceUIDisplay();
    JournalHelper::Instance().MoneyInfoSet();
    catalogue.BuildingResourceUISet();
    MakingUIHelper::Instance().Show_FinalCost();
}

void ProductionManager::FreeResearchPoint(bool fake) {
    PlayerHelper& ledger = PlayerHelper::Instance();
    if (!fake) ledger.SetResearch(std::max(0.0f, ledger.Research() + FreeResearch));
    dummy_changes[kResearch] += FreeResearch;
}

void ProductionManager::ChangeReset() {
    changes = {};
}

void ProductionManager::CurrentEfficiencyReset() {
    BuildHelper& catalogue = BuildHelper::Instance();
    for (int32_t n = 0; n < 4; ++n)
        for (BaseBuilding* m : catalogue.BuildingList[n]) m->currentEfficiency = 1.0f;
}

void ProductionManager::MultiplyCheck() {
    CurrentEfficiencyReset();
    BuildHelper& catalogue = BuildHelper::Instance();
    // Whether plants have coal is decided once, here; running out later does not switch them off.
    if (!HasMaintenance(4, kCoal)) return;
    for (BaseBuilding* p : catalogue.BuildingList[4])
        if (p->active) AoEBuildingArea(*static_cast<AoEBuilding*>(p));
}

void ProductionManager::AoEBuildingArea(const AoEBuilding& plant) {
    BuildHelper& catalogue = BuildHelper::Instance();
    // The reach is a Manhattan distance of world positions; one cell is one world unit.
    const float range = static_cast<float>(catalogue.GetRange(plant));
    const float add = catalogue.GetMultiply(plant) * plant.currentEfficiency;
    const engine::Vec2 p = plant.position;
    for (int32_t n = 0; n < 4; ++n)
        for (BaseBuilding* m : catalogue.BuildingList[n]) {
            const float d = std::fabs(m->position.x - p.x) + std::fabs(m->position.y - p.y);
            if (d <= range) m->currentEfficiency += add;
        }
}

void ProductionManager::ConsumePopCheck() {
    BuildHelper& catalogue = BuildHelper::Instance();
    int32_t used = 0;
    for (int32_t n = 0; n < BuildHelper::NumberOfBuilding; ++n) {
        if (n == 6) continue;
        const int32_t need = catalogue.GetneedPopulation(n);
        for (BaseBuilding* b : catalogue.BuildingList[n])
            if (b->active) used += need;
    }
    int32_t capacity = 0;
    if (HasMaintenance(6, kFood))
        for (BaseBuilding* h : catalogue.BuildingList[6]) {
            if (!h->active) continue;
            capacity +=
                engine::Truncate(h->currentEfficiency *
                                 static_cast<float>(catalogue.GetpopSupply(*static_cast<PopBuilding*>(h))));
        }
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetMaxPop(std::max(0, capacity));
    ledger.SetCurrentPop(std::max(0, used));
    ledger.ResourceUIDisplay();
}

void ProductionManager::Bind(engine::Binder& b) {
    b.Console()
        .Field("changes", changes)
        .Field("dummy_changes", dummy_changes)
        .Field("timer", timer)
        .ReadOnly("FreeResearch", [] { return FreeResearch; })
        .ReadOnly("Overpopulated", [this] { return Overpopulated(); })
        .Operation("ProductionOutput", [this](bool fake) { ProductionOutput(fake); })
        .Operation("ChangeReset", [this] { ChangeReset(); })
        .Operation("MultiplyCheck", [this] { MultiplyCheck(); })
        .Operation("ConsumePopCheck", [this] { ConsumePopCheck(); })
        .Operation("HasMaintenance", [this](int32_t n, int32_t r) { return HasMaintenance(n, r); });
    b.AddBinding("trans", [this] {
        return std::make_unique<BuildingListBinding>([this] {
            std::vector<BaseBuilding*> v;
            for (auto& o : trans) v.push_back(o.get());
            return v;
        });
    });
}

}  // namespace gunworks
