#include <benchmark/benchmark.h>

#include "bench/LateGame.h"

using namespace gunworks;
using namespace gunworks::bench;

// One production tick (the per-second work and the readout and card refresh), by the share of the
// 75 x 75 map that is built; 100 is every free cell.
static void BM_ProductionTick(benchmark::State& state) {
    LateMap m(static_cast<int>(state.range(0)));
    ProductionManager& p = ProductionManager::Instance();
    for (auto _ : state) p.ProductionOutput(false);
    state.counters["buildings"] = static_cast<double>(m.Buildings());
    state.SetComplexityN(static_cast<int64_t>(m.Buildings()));
}
BENCHMARK(BM_ProductionTick)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond)->Complexity();

// The floor under the tick: one pass over every building of the fully built map, reading the two
// fields the tick reads of each (whether it works and its efficiency), and nothing else.
static void BM_OnePassOverBuildings(benchmark::State& state) {
    LateMap m(100);
    BuildHelper& catalogue = BuildHelper::Instance();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto& list : catalogue.BuildingList)
            for (const BaseBuilding* b : list)
                if (b->active) sum += b->currentEfficiency;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["buildings"] = static_cast<double>(m.Buildings());
}
BENCHMARK(BM_OnePassOverBuildings)->Unit(benchmark::kMicrosecond);

// The refresh that ends every tick: both readouts and the eight build cards.
static void BM_TickRefresh(benchmark::State& state) {
    LateMap m(100);
    for (auto _ : state) {
        PlayerHelper::Instance().ResourceUIDisplay();
        BuildHelper::Instance().BuildingResourceUISet();
    }
}
BENCHMARK(BM_TickRefresh)->Unit(benchmark::kMicrosecond);

// The efficiency check with 200 power plants and 1 000 mines, each plant visiting every mine.
static void BM_MultiplyCheck_200Plants1000Mines(benchmark::State& state) {
    HeadlessGame h;
    h.Boot();
    h.RunSeconds(1.1f);
    StartLargeGame();
    RandomGeneration& map = RandomGeneration::Instance();
    BuildHelper& build = BuildHelper::Instance();
    int plants = 0, mines = 0;
    for (int32_t x = 0; x < map.width; ++x)
        for (int32_t y = 0; y < map.height; ++y) {
            if (map.buildingMap->At(x, y) != -1) continue;
            const int32_t k = map.Cellmap().At(x, y);
            int32_t n = -1;
            if (k < 4 && mines < 1000 && (x + y) % 3 != 0) {
                n = k == 0 ? 1 : k == 1 ? 3 : k == 2 ? 2 : 0;
                ++mines;
            } else if (plants < 200 && (x + y) % 3 == 0) {
                n = 4;
                ++plants;
            }
            if (n < 0) continue;
            map.buildingMap->At(x, y) = n;
            build.MapGenerationBuilding(x, y, n);
        }
    PlayerHelper::Instance().SetCoal(100.0f);
    ProductionManager& p = ProductionManager::Instance();
    for (auto _ : state) p.MultiplyCheck();
    state.counters["plants"] = plants;
    state.counters["mines"] = mines;
}
BENCHMARK(BM_MultiplyCheck_200Plants1000Mines)->Unit(benchmark::kMicrosecond);
