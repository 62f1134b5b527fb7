#pragma once
// The game the budgets call late, as far as the game has it today: a new company on the 75 x 75 map
// with a share of its free cells built. Shared by the benchmarks of the tick and of the frame.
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

namespace gunworks::bench {

using gunworks::testing::HeadlessGame;

// A new game on the 75 x 75 map, started as a player does from the new-game page.
inline void StartLargeGame() {
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    page.corporationName_Input->Set("Acme Arms");
    page.seed_input->Set("12345");
    page.mapsize_slider->Set(2.0f);
    page.GameStartPopUp();
    if (page.newgamePopUp && page.newgamePopUp->ActiveSelf()) page.GameStart(true);
}

// A new company on the 75 x 75 map with `percent` of its free cells built: mines on their deposits,
// and on plain ground farms, houses, labs and power plants in turn. Stocks are large, so every
// building works and every upkeep is paid.
struct LateMap {
    HeadlessGame h;
    explicit LateMap(int percent) {
        h.Boot();
        h.RunSeconds(1.1f);
        StartLargeGame();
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

}  // namespace gunworks::bench
