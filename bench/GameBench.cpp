#include <benchmark/benchmark.h>

#include "bench/LateGame.h"
#include "game/lifecycle/Main.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;

// Start-up to the loading screen: the services, the game, its creation steps, the layouts and
// bindings, and the start-up sequence up to the first wait of the loading routine.
static void BM_GameStartUpToLoadingScreen(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessGame h;
        h.Boot();
        benchmark::DoNotOptimize(gunworks::Main::Instance().loading);
    }
}
BENCHMARK(BM_GameStartUpToLoadingScreen)->Unit(benchmark::kMillisecond);

// One frame of game logic in the late game: at speed 2 on the fully built 75 x 75 map (a production
// tick every 30 frames) with 5 rivals and 500 goods records on the market, with input, every manager's
// step, routines, widgets and end of frame.
static void BM_GameFrame(benchmark::State& state) {
    gunworks::bench::LateGame m;
    gunworks::ButtonHelper::Instance().GameSpeedChange(2.0f);
    for (auto _ : state) m.h.RunFrames(1);
    benchmark::DoNotOptimize(gunworks::Main::Instance().gameSeconds);
    state.counters["buildings"] = static_cast<double>(m.Buildings());
    state.counters["goods"] = static_cast<double>(m.Goods());
    state.counters["rivals"] = static_cast<double>(m.Rivals());
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
