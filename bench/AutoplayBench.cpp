#include <benchmark/benchmark.h>

#include <memory>

#include "engine/widgets/Slider.h"
#include "game/autoplay/Player.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Main.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;
using namespace gunworks;

// A whole game with five rivals as the built-in player plays it, headless at speed 2 with the 1/60 s
// frame: the player's decisions every game second on top of production, orders, purchases and the
// rivals, until the game is won or lost or 3 000 game seconds have passed.
static void BM_AutoplayWholeGameFiveRivals(benchmark::State& state) {
    double played = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<HeadlessGame>(12345);
        h->Boot();
        h->RunSeconds(1.1f);
        h->StartNewGame("Acme Arms", "12345",
                        [](NewGameSetting& page) { page.numberofrivals_slider->Set(5.0f); });
        JournalHelper::Instance().tutorialHide = true;
        h->RunFrames(1);
        autoplay::Player& player = autoplay::Player::Instance();
        player.Begin(autoplay::Kind::Capable);
        const double start = Main::Instance().gameSeconds;
        state.ResumeTiming();
        while (Main::Instance().gameSeconds - start < 3000.0 && !player.Finished()) h->RunFrames(1);
        state.PauseTiming();
        played = Main::Instance().gameSeconds - start;
        h.reset();
        state.ResumeTiming();
    }
    state.counters["game_seconds"] = played;
}
BENCHMARK(BM_AutoplayWholeGameFiveRivals)->Unit(benchmark::kMillisecond)->Iterations(3);
