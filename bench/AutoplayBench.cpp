#include <benchmark/benchmark.h>

#include <memory>

#include "bench/LateGame.h"
#include "game/autoplay/Player.h"
#include "game/market/MarketManager.h"

using namespace gunworks;

namespace {

// The headless budget's whole game: 3 000 game seconds with five rivals on the 75 x 75 map at speed 2
// with the 1/60 s frame (90 000 frames of production, orders, purchases, rival ticks, designs,
// restocking and repricing), the company played by the built-in player of that kind. A game that
// ends first (won or lost) is timed as far as it went, and its game seconds are counted.
void WholeGame(benchmark::State& state, autoplay::Kind kind) {
    double played = 0.0;
    int32_t orders = 0, buildings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<bench::HeadlessGame>();
        h->Boot();
        h->RunSeconds(1.1f);
        bench::StartLargeGame(5);
        h->RunFrames(1);
        autoplay::Player& player = autoplay::Player::Instance();
        player.Begin(kind);
        const double start = Main::Instance().gameSeconds;
        state.ResumeTiming();
        // Bounded by the frames of 3 000 seconds at speed 1, for a clock held for good.
        for (int f = 0; f < 180'000 && Main::Instance().gameSeconds - start < 3000.0 && !player.Finished();
             ++f)
            h->RunFrames(1);
        state.PauseTiming();
        played = Main::Instance().gameSeconds - start;
        orders = MarketManager::Instance().market_time_stack;
        buildings = player.buildingsPlaced;
        h.reset();
        state.ResumeTiming();
    }
    state.counters["gameSeconds"] = played;
    state.counters["orders"] = orders;
    state.counters["buildingsPlaced"] = buildings;
}

}  // namespace

// Played by the capable player: it builds, researches, designs, makes runs and prices them. The same
// game with no player is BM_WholeGameFiveRivals.
static void BM_WholeGameAutoplay(benchmark::State& state) {
    WholeGame(state, autoplay::Kind::Capable);
}
BENCHMARK(BM_WholeGameAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3);
