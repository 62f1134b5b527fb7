#include <benchmark/benchmark.h>

#include <filesystem>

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

// A late game: the 75 x 75 map with every free cell built, 500 goods records of varied designs
// (the player's and five other companies'), and the research bought.
struct LateGame {
    HeadlessGame h;
    LateGame() {
        h.Boot();
        h.RunSeconds(1.1f);
        ButtonHelper::Instance().NewGamePanelShow(true);
        NewGameSetting& page = NewGameSetting::Instance();
        page.corporationName_Input->Set("Acme Arms");
        page.seed_input->Set("12345");
        page.mapsize_slider->Set(2.0f);
        page.GameStartPopUp();
        if (page.newgamePopUp && page.newgamePopUp->ActiveSelf()) page.GameStart(true);
        RandomGeneration& map = RandomGeneration::Instance();
        BuildHelper& build = BuildHelper::Instance();
        static constexpr int32_t kMineOf[4] = {1, 3, 2, 0};
        static constexpr int32_t kPlain[4] = {5, 6, 7, 4};
        int plain = 0;
        for (int32_t x = 0; x < map.width; ++x)
            for (int32_t y = 0; y < map.height; ++y) {
                if (map.buildingMap->At(x, y) != -1) continue;
                const int32_t k = map.Cellmap().At(x, y);
                const int32_t n = k < 4 ? kMineOf[k] : kPlain[plain++ % 4];
                map.buildingMap->At(x, y) = n;
                build.MapGenerationBuilding(x, y, n);
            }
        GoodsManager& goods = GoodsManager::Instance();
        uint32_t s = 7;
        auto next = [&s](uint32_t range) {
            s = s * 1664525u + 1013904223u;
            return (s >> 8) % range;
        };
        for (int i = 0; i < 500; ++i) {
            GunStats g = MakingHelper::totalGunInfo_Base;
            for (size_t k = 0; k < 10; ++k) g[k] *= 0.7f + 0.01f * static_cast<float>(next(60));
            goods.CreateGoods(g, 20 + static_cast<int32_t>(next(200)), 1 + static_cast<int32_t>(next(900)),
                              i % 6, false, -1);
        }
        PlayerHelper::Instance().SetMoney(123456.5f);
    }
    std::filesystem::path File() { return h.data / "playerInfo.dat"; }
};

}  // namespace

// Opening the in-game menu of a late game saves it: every share captured, serialized, encrypted,
// written to a temporary file, flushed to disk and renamed over the old one beside its backup.
static void BM_SaveLateGame(benchmark::State& state) {
    LateGame g;
    Main& main = Main::Instance();
    for (auto _ : state) main.SaveData();
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(g.File()));
    state.counters["goods"] = static_cast<double>(GoodsManager::Instance().goodsInfos.size());
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond);

// Start-up's read of that file: read, decrypt, check, parse and restore every share.
static void BM_LoadLateGame(benchmark::State& state) {
    LateGame g;
    Main& main = Main::Instance();
    main.SaveData();
    for (auto _ : state) main.LoadData();
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(g.File()));
    if (!main.saveProblems.empty()) state.SkipWithError(main.saveProblems.front().c_str());
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);
