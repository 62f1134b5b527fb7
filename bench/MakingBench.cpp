#include <benchmark/benchmark.h>

#include "engine/widgets/Slider.h"
#include "game/making/MakingHelper.h"
#include "game/market/MarketManager.h"
#include "game/research/ResearchHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;
using namespace gunworks;

namespace {

// A new company with every firearm level bought, a full design of eight third grades and an open
// order that the design is checked against: the most work one recomputation of the design does.
struct FullDesign {
    HeadlessGame h;
    FullDesign() {
        h.Boot();
        h.RunSeconds(1.1f);
        h.StartNewGame();
        ResearchHelper::Instance().gunResearchLevel.assign(ResearchHelper::NumberOfGunResearch, 10);
        MakingHelper& m = MakingHelper::Instance();
        for (auto* rows : m.PartsDetailList) rows->back()->value_changer->Set(3.0f);
        Order& o = MarketManager::Instance().currentOrder;
        o.requirement = {300, 800, 500, 100, 400, 300, 300, 10, 10, 9};
        o.currentFocus = 2;
        o.open = true;
        o.orderQuantity = o.remainOrder = 80;
    }
};

}  // namespace

// GetGunInfo as every row change, research purchase and order runs it: the sum over the 40 rows, the
// modifiers and floors, the summary text against the order, and the drop-down's marks.
static void BM_GetGunInfo(benchmark::State& state) {
    FullDesign d;
    MakingHelper& m = MakingHelper::Instance();
    for (auto _ : state) {
        m.GetGunInfo();
        benchmark::DoNotOptimize(m.totalGunInfo);
    }
}
BENCHMARK(BM_GetGunInfo)->Unit(benchmark::kMicrosecond);

// The stat vector alone, without the texts.
static void BM_ComputeGunInfo(benchmark::State& state) {
    FullDesign d;
    MakingHelper& m = MakingHelper::Instance();
    const std::vector<int32_t> rows = {17, 35, 47, 62, 80, 89, 101, 119};
    const std::vector<int32_t> levels(10, 10);
    const std::vector<int32_t> policies = {9, 16, 0, 0};
    GunStats mod{};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MakingHelper::ComputeGunInfo(m.partsValue_New, rows, levels, policies, 1.5f, mod));
}
BENCHMARK(BM_ComputeGunInfo)->Unit(benchmark::kMicrosecond);
