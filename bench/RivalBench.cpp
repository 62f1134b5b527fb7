#include <benchmark/benchmark.h>

#include "engine/widgets/Slider.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;
using namespace gunworks;

namespace {

// A new company with five rivals, the tutorial off, on the market panel.
struct FiveRivals {
    HeadlessGame h;
    FiveRivals() {
        h.Boot();
        h.RunSeconds(1.1f);
        h.StartNewGame("Acme Arms", "12345",
                       [](NewGameSetting& page) { page.numberofrivals_slider->Set(5.0f); });
        gunworks::JournalHelper::Instance().tutorialHide = true;
        ButtonHelper::Instance().ShowPanel(2);
        h.RunFrames(1);
    }
};

}  // namespace

// One rival tick of five rivals: materials, the building choice and purchase, the output of their
// buildings, the technology purchase, and the rewrite of the rival list after each rival.
static void BM_RivalTick(benchmark::State& state) {
    FiveRivals f;
    RivalHelper& rivals = RivalHelper::Instance();
    for (auto _ : state) rivals.GetResources();
    state.counters["rivals"] = static_cast<double>(rivals.rivals.size());
}
BENCHMARK(BM_RivalTick)->Unit(benchmark::kMicrosecond);

// The design search of a rival at technology 80 against an order of the highest grades: the six
// candidate lists with their shuffles, the fixed parts, and the combination search with its early
// stop and the extras of a later order. With argument 1 the order asks for a damage no design
// reaches, so the search tries every combination before it fails.
static void BM_RivalDesignSearch(benchmark::State& state) {
    FiveRivals f;
    const MakingHelper& making = MakingHelper::Instance();
    MarketManager& market = MarketManager::Instance();
    market.currentOrder = MarketManager::DrawOrder(Game::Current().random(), 7, 10, 200,
                                                   making.partsValue_New, making.partsRequried);
    market.market_time_stack = 5;
    if (state.range(0) == 1) market.currentOrder.requirement[0] = 1e9f;
    RivalHelper& rivals = RivalHelper::Instance();
    int passed = 0;
    for (auto _ : state) {
        rivals.PartsRandomListSet(3, rivals.magazine_temp, 10);
        rivals.StatListReset();
        rivals.PartsRandomListSet(2, rivals.stock_temp, 10);
        rivals.PartsRandomListSet(4, rivals.optics_temp, 10);
        rivals.PartsRandomListSet(5, rivals.grip_temp, 10);
        rivals.PartsRandomListSet(6, rivals.muzzle_temp, 10);
        rivals.PartsRandomListSet(7, rivals.auxiliary_temp, 10);
        passed += rivals.PartsAssemble() ? 1 : 0;
    }
    state.counters["passed"] = benchmark::Counter(passed, benchmark::Counter::kAvgIterations);
    state.counters["combinations"] =
        static_cast<double>(rivals.stock_temp.size() * rivals.optics_temp.size() * rivals.grip_temp.size());
}
BENCHMARK(BM_RivalDesignSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole game with five rivals, headless at speed 2 with the 1/60 s frame: up to 90 000 frames of
// production, orders, purchases, rival ticks, designs, restocking and repricing. The company has the
// money for every debt, and each debt's announcement is closed as a player closes it, so the clock
// runs until the last debt is paid and the game is won (about 2 500 game seconds) or 3 000 pass.
static void BM_WholeGameFiveRivals(benchmark::State& state) {
    int32_t orders = 0;
    double played = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<FiveRivals>();
        PlayerHelper::Instance().SetMoney(1.0e7f);
        ButtonHelper::Instance().GameSpeedChange(2.0f);
        const Main& main = Main::Instance();
        const JournalHelper& journal = JournalHelper::Instance();
        Talker& talker = Talker::Instance();
        EventManager& events = EventManager::Instance();
        const double start = main.gameSeconds;
        state.ResumeTiming();
        while (main.gameSeconds - start < 3000.0 && !journal.gameWin && !journal.gameOver) {
            if (talker.DialogueShown()) talker.HandlePrintNextClicked();
            if (events.eventPanel && events.eventPanel->ActiveInHierarchy()) events.EventButtonClick(0);
            f->h.RunFrames(1);
        }
        state.PauseTiming();
        orders = MarketManager::Instance().market_time_stack;
        played = main.gameSeconds - start;
        f.reset();
        state.ResumeTiming();
    }
    state.counters["orders"] = orders;
    state.counters["game_seconds"] = played;
}
BENCHMARK(BM_WholeGameFiveRivals)->Unit(benchmark::kMillisecond)->Iterations(3);
