#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LateGame.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "game/buildings/BuildHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;
using namespace gunworks;

namespace {

// The late game of the budget (5 rivals, 500 goods records, every free cell of the 75 x 75 map built),
// with its saved game in the data folder.
struct SavedLateGame : bench::LateGame {
    std::filesystem::path File() { return h.data / "playerInfo.dat"; }
};

}  // namespace

// Opening the in-game menu of a late game saves it: every share captured, serialized, encrypted,
// written to a temporary file, flushed to disk and renamed over the old one beside its backup.
static void BM_SaveLateGame(benchmark::State& state) {
    SavedLateGame g;
    Main& main = Main::Instance();
    for (auto _ : state) main.SaveData();
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(g.File()));
    state.counters["goods"] = static_cast<double>(g.Goods());
    state.counters["rivals"] = static_cast<double>(g.Rivals());
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond);

// Start-up's read of that file: read, decrypt, check, parse and restore every share.
static void BM_LoadLateGame(benchmark::State& state) {
    SavedLateGame g;
    Main& main = Main::Instance();
    main.SaveData();
    for (auto _ : state) main.LoadData();
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(g.File()));
    if (!main.saveProblems.empty()) state.SkipWithError(main.saveProblems.front().c_str());
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);
