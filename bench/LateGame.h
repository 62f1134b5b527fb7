#pragma once
// The game the budgets call late: 5 rivals, 500 goods records and a 75 x 75 map with every free cell
// built, and the market fill that the goods, market and save benchmarks share.
#include <cstdint>
#include <functional>

#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/Toggle.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::bench {

using gunworks::testing::HeadlessGame;

// A new game on the 75 x 75 map with `rivals` rivals and the tutorial off, started as a player does
// from the new-game page.
inline void StartLargeGame(int rivals = 5) {
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    if (page.tutoHideToggle) page.tutoHideToggle->Set(true);
    page.corporationName_Input->Set("Acme Arms");
    page.seed_input->Set("12345");
    page.mapsize_slider->Set(2.0f);
    page.numberofrivals_slider->Set(static_cast<float>(rivals));
    page.GameStartPopUp();
    if (page.newgamePopUp && page.newgamePopUp->ActiveSelf()) page.GameStart(true);
    JournalHelper::Instance().tutorialHide = true;
}

// How the market is filled: `n` batches of varied designs (each stat at 70 to 129 % of the base gun)
// from a seeded sequence, with a price of priceFrom + a draw below priceSpan, and the quantity and
// seller each benchmark wants for batch i.
struct MarketFill {
    int n = 500;
    uint32_t seed = 7;
    int32_t priceFrom = 20;
    uint32_t priceSpan = 200;
    // Units of batch i, given a draw of the sequence.
    std::function<int32_t(int i, uint32_t draw)> quantity = [](int, uint32_t draw) {
        return 1 + static_cast<int32_t>(draw % 900);
    };
    // Seller of batch i (a logo number; the player's or another company's).
    std::function<int32_t(int i, uint32_t draw)> owner = [](int i, uint32_t) { return i % 6; };
};

inline void FillMarket(const MarketFill& f) {
    GoodsManager& goods = GoodsManager::Instance();
    uint32_t x = f.seed;
    auto next = [&x](uint32_t range) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % range;
    };
    for (int i = 0; i < f.n; ++i) {
        GunStats g = MakingHelper::totalGunInfo_Base;
        for (size_t s = 0; s < 10; ++s) g[s] *= 0.7f + 0.01f * static_cast<float>(next(60));
        const int32_t price = f.priceFrom + static_cast<int32_t>(next(f.priceSpan));
        const int32_t quantity = f.quantity(i, next(1u << 20));
        const int32_t owner = f.owner(i, next(1u << 20));
        goods.CreateGoods(g, price, quantity, owner, false, -1);
    }
}

// A company on the 75 x 75 map with `percent` of its free cells built (mines on their deposits, and
// on plain ground farms, houses, labs and power plants in turn), `rivals` rivals and `goods` goods
// records on the market. Stocks are large, so every building works and every upkeep is paid.
struct LateMap {
    HeadlessGame h;
    explicit LateMap(int percent, int rivals = 5, int goods = 0) {
        h.Boot();
        h.RunSeconds(1.1f);
        StartLargeGame(rivals);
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
        if (goods > 0) {
            MarketFill fill;
            fill.n = goods;
            FillMarket(fill);
        }
        PlayerHelper& ledger = PlayerHelper::Instance();
        for (int r = 0; r < 6; ++r) ledger.SetItem(r, 1.0e6f);
        ledger.SetMoney(1.0e9f);
        ProductionManager::Instance().ConsumePopCheck();
        ProductionManager::Instance().MultiplyCheck();
    }
    size_t Buildings() const { return ProductionManager::Instance().trans.size(); }
    size_t Goods() const { return GoodsManager::Instance().goodsInfos.size(); }
    size_t Rivals() const { return RivalHelper::Instance().rivals.size(); }
};

// The late game of the budget: every free cell built, 5 rivals, 500 goods records.
struct LateGame : LateMap {
    LateGame() : LateMap(100, 5, 500) {}
};

}  // namespace gunworks::bench
