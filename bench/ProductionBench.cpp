#include <benchmark/benchmark.h>

#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;
using namespace gunworks;

namespace {

// A new game on the 75 x 75 map, started as a player does from the new-game page.
void StartLargeGame(HeadlessGame& h) {
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    page.corporationName_Input->Set("Acme Arms");
    page.seed_input->Set("12345");
    page.mapsize_slider->Set(2.0f);
    page.GameStartPopUp();
    if (page.newgamePopUp && page.newgamePopUp->ActiveSelf()) page.GameStart(true);
    (void)h;
}

// A new company on the 75 x 75 map with `percent` of its free cells built: mines on their deposits,
// and on plain ground farms, houses, labs and power plants in turn. Stocks are large, so every
// building works and every upkeep is paid.
struct LateMap {
    HeadlessGame h;
    explicit LateMap(int percent) {
        h.Boot();
        h.RunSeconds(1.1f);
        StartLargeGame(h);
        RandomGeneration& map = RandomGeneration::Instance();
        BuildHelper& build = BuildHelper::Instance();
        static constexpr int32_t kMineOf[4] = {1, 3, 2, 0};  // tile kind -> mine
        static constexpr int32_t kPlain[4] = {5, 6, 7, 4};
        int plain = 0, seen = 0;
        for (int32_t x = 0; x < map.width; ++x)
            for (int32_t y = 0; y < map.height; ++y) {
                if (map.buildingMap->At(x, y) != -1) continue;
                if (++seen % 100 >= percent) continue;
                const int32_t k = map.Cellmap().At(x, y);
                const int32_t n = k < 4 ? kMineOf[k] : kPlain[plain++ % 4];
                map.buildingMap->At(x, y) = n;
                build.MapGenerationBuilding(x, y, n);
            }
        PlayerHelper& ledger = PlayerHelper::Instance();
        for (int r = 0; r < 6; ++r) ledger.SetItem(r, 1.0e6f);
        ledger.SetMoney(1.0e9f);
        ProductionManager::Instance().ConsumePopCheck();
        ProductionManager::Instance().MultiplyCheck();
    }
    size_t Buildings() const { return ProductionManager::Instance().trans.size(); }
};

}  // namespace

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
    StartLargeGame(h);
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

// One frame of game logic at speed 2 on the fully built 75 x 75 map: input, every manager's step
// (a production tick every 30 frames), routines, widgets and end of frame.
static void BM_GameFrame_FullMap75(benchmark::State& state) {
    LateMap m(100);
    ButtonHelper::Instance().GameSpeedChange(2.0f);
    for (auto _ : state) m.h.RunFrames(1);
    benchmark::DoNotOptimize(Main::Instance().gameSeconds);
    state.counters["buildings"] = static_cast<double>(m.Buildings());
}
BENCHMARK(BM_GameFrame_FullMap75)->Unit(benchmark::kMicrosecond);
