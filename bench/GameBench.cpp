#include <benchmark/benchmark.h>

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

// One frame of game logic while playing at speed 2: input, every manager's step, routines,
// widget updates and end of frame.
static void BM_GameFrame(benchmark::State& state) {
    HeadlessGame h;
    h.Boot();
    h.RunSeconds(1.1f);
    gunworks::ButtonHelper::Instance().ContinueGame();
    gunworks::ButtonHelper::Instance().GameSpeedChange(2);
    for (auto _ : state) h.RunFrames(1);
    benchmark::DoNotOptimize(gunworks::Main::Instance().gameSeconds);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
