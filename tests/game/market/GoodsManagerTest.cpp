#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/widgets/Widgets.h"
#include "game/buildings/BuildHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/market/GoodsManager.h"
#include "game/market/GoodsSave.h"
#include "game/rivals/RivalHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

constexpr GunStats kBase = MakingHelper::totalGunInfo_Base;
const std::string kHeader = "/InGameCanvas/Body/BottomPanel/MarketPanel/Goods/Header/";
const std::string kPriceSet = "/InGameCanvas/Body/BottomPanel/MarketPanel/GoodsDetail/PriceSet/";

class GoodsManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
        // The market's own rules, with no rival company selling or moving the fair price.
        RivalHelper::Instance().RivalReset();
        Tap("/InGameCanvas/Body/BottomPanel/BottomBar/MarketButton");
    }
    GoodsManager& goods() { return GoodsManager::Instance(); }
    // A batch whose damage is `damage` (the rest the reference gun), for the goods list.
    void Add(float damage, int32_t price, int32_t quantity, int32_t owner) {
        GunStats g = kBase;
        g[0] = damage;
        goods().CreateGoods(g, price, quantity, owner, false, -1);
    }
    std::vector<int32_t> ViewOrder() {
        std::vector<int32_t> order;
        for (GoodsEntity* e : goods().Entities()) order.push_back(e->Index);
        return order;
    }
    std::vector<int32_t> RecordOrder() {
        std::vector<int32_t> order;
        for (const GoodsPtr& g : goods().goodsInfos) order.push_back(g->index);
        return order;
    }
    // Entries lie one under another in view order.
    void ExpectPlacedInViewOrder() {
        float last = -1.0f;
        for (GoodsEntity* e : goods().Entities()) {
            const float y = e->node().ScreenRect().y;
            EXPECT_GT(y, last);
            last = y;
        }
    }
    void TypePrice(const std::string& text) {
        engine::TextInput& in = *goods().priceInput;
        // A press on the field empties nothing here (the price shows until typed over), so the
        // typed text replaces it as a player's backspaces would.
        g.events.SetSelected(&in);
        while (in.Length() > 0) in.Backspace();
        in.Insert(text);
        g.events.SetSelected(nullptr);
    }
};

// Each header sorts the view; a second press reverses it (the company column keeps its order),
// a third sorts forward again, and the records keep their creation order throughout. Damage sets
// the quality (10 points per 10 of damage above 300), the fair price is 30 in a new game.
TEST_F(GoodsManagerTest, HeadersSortTheViewThreeClicksEach) {
    Add(300, 30, 10, 0);  // 0: quality 1000, overall 1000
    Add(330, 30, 10, 5);  // 1: 1010 at 30 -> 1010
    Add(300, 25, 40, 2);  // 2: 1000 at 25 -> 1033
    Add(270, 35, 20, 0);  // 3: 990 at 35 -> 165
    Add(330, 30, 40, 2);  // 4: 1010 -> 1010
    ASSERT_EQ(goods().GetAffordablePrice(), 30);
    ASSERT_EQ(goods().GetOverall(1000, 25), 1033);
    const std::vector<int32_t> created = {0, 1, 2, 3, 4};
    EXPECT_EQ(ViewOrder(), created);

    struct Case {
        const char* header;
        std::vector<int32_t> forward, second;
    };
    const Case cases[] = {
        {"Company", {0, 3, 2, 4, 1}, {0, 3, 2, 4, 1}},  {"Price", {2, 0, 4, 1, 3}, {3, 0, 4, 1, 2}},
        {"Quality", {4, 1, 2, 0, 3}, {3, 0, 2, 4, 1}},  {"Overall", {2, 4, 1, 0, 3}, {3, 0, 4, 1, 2}},
        {"Quantity", {4, 2, 3, 1, 0}, {0, 1, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Tap(kHeader + c.header);
        EXPECT_EQ(ViewOrder(), c.forward);
        ExpectPlacedInViewOrder();
        Tap(kHeader + c.header);
        EXPECT_EQ(ViewOrder(), c.second);
        EXPECT_EQ(goods().currentSort, -1);
        Tap(kHeader + c.header);
        EXPECT_EQ(ViewOrder(), c.forward);
        EXPECT_EQ(goods().sortReversing, 1);
        EXPECT_EQ(RecordOrder(), created);
        EXPECT_EQ(goods().goodsList->VerticalPosition(), 0.0f);
    }
}

TEST_F(GoodsManagerTest, ASingleEntryIsNotSorted) {
    Add(300, 30, 10, 0);
    Tap(kHeader + "Price");
    EXPECT_EQ(goods().currentSort, -1);
}

// Entries show price, quality, overall (red below the clients' 500) and quantity; the player's are
// tinted and every entry carries its company's logo.
TEST_F(GoodsManagerTest, EntriesShowTheirRecord) {
    Add(330, 30, 12, 0);
    Add(300, 34, 5, 7);
    const auto entries = goods().Entities();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->texts[0]->Text(), "<sprite index=6> 30");
    EXPECT_EQ(entries[0]->texts[1]->Text(), "1010");
    EXPECT_EQ(entries[0]->texts[2]->Text(), "1010");
    EXPECT_EQ(entries[0]->texts[3]->Text(), "12");
    EXPECT_EQ(entries[1]->texts[2]->Text(), "<#FF4A4A>333");
    EXPECT_EQ(entries[0]->background->color, (engine::Color{1.0f, 1.0f, 0.31f, 1.0f}));
    EXPECT_EQ(entries[1]->background->color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(entries[1]->logo->sprite, "logo_7");
    EXPECT_EQ(goods().goodsContent->rect.size.y, 2 * GoodsManager::EntryStep + GoodsManager::ListMargin);
    // The record is a copy: a later design change does not touch it.
    MakingHelper::Instance().totalGunInfo[0] = 999.0f;
    goods().CreateGoods(MakingHelper::Instance().totalGunInfo, 30, 1, 0, false, -1);
    MakingHelper::Instance().totalGunInfo[0] = 1.0f;
    EXPECT_EQ(goods().goodsInfos[2]->gunInfo[0], 999.0f);
    EXPECT_EQ(goods().stackIndex, 3);
}

// Selecting an entry shows its stats; the price controls only for the player's own goods. Typed
// prices are forced into 1..999 with the fair price for non-numbers and non-positive values.
TEST_F(GoodsManagerTest, SelectionDetailAndPriceEditing) {
    Add(330, 30, 12, 0);
    Add(300, 34, 5, 7);
    auto entries = goods().Entities();
    Tap(entries[1]->node());
    EXPECT_TRUE(goods().detailPanel->ActiveInHierarchy());
    EXPECT_EQ(goods().detailText->Text(), GoodsManager::ResultShow(goods().goodsInfos[1]->gunInfo));
    EXPECT_FALSE(goods().priceSetOBJ->ActiveInHierarchy());
    EXPECT_EQ(goods().detailText->Text().substr(0, 35), "<#F5FF78>Damage</color> 300  <#F5FF");

    Tap(entries[0]->node());
    ASSERT_EQ(goods().currentSelectedGoods, goods().goodsInfos[0]);
    EXPECT_TRUE(goods().priceSetOBJ->ActiveInHierarchy());
    EXPECT_EQ(goods().priceInput->Text(), "30");

    struct Case {
        const char* typed;
        int32_t price;
    };
    for (const Case& c : {Case{"45", 45}, Case{"1000", 999}, Case{"0", 30}, Case{"-5", 30}, Case{"", 30},
                          Case{"-", 30}, Case{"999", 999}, Case{"1", 1}}) {
        TypePrice(c.typed);
        EXPECT_EQ(goods().goodsInfos[0]->price, c.price) << "typed " << c.typed;
        EXPECT_EQ(goods().priceInput->Text(), std::to_string(c.price));
        EXPECT_EQ(entries[0]->texts[0]->Text(), "<sprite index=6> " + std::to_string(c.price));
    }
    // Steps: down from 1 reaches the fair price, up past 999 stops there.
    Tap(kPriceSet + "StepMinus10");
    EXPECT_EQ(goods().goodsInfos[0]->price, 30);
    Tap(kPriceSet + "StepPlus10");
    Tap(kPriceSet + "StepPlus1");
    EXPECT_EQ(goods().goodsInfos[0]->price, 41);
    Tap(kPriceSet + "StepMinus1");
    EXPECT_EQ(goods().goodsInfos[0]->price, 40);
    goods().goodsInfos[0]->price = 995;
    Tap(kPriceSet + "StepPlus10");
    EXPECT_EQ(goods().goodsInfos[0]->price, 999);
    Tap(kPriceSet + "FairPrice");
    EXPECT_EQ(goods().goodsInfos[0]->price, 30);

    // The close button clears the selection; price editing then changes nothing.
    Tap("/InGameCanvas/Body/BottomPanel/MarketPanel/GoodsDetail/CloseButton");
    EXPECT_FALSE(goods().currentSelectedGoods);
    EXPECT_FALSE(goods().detailPanel->ActiveInHierarchy());
    EXPECT_EQ(goods().detailText->Text(), "");
    goods().PriceSubSet(10);
    EXPECT_EQ(goods().goodsInfos[0]->price, 30);
}

// A press on an entry whose record has gone (bought out this frame) clears the selection.
TEST_F(GoodsManagerTest, AnEntryWithoutItsRecordResetsTheDetail) {
    Add(300, 30, 12, 0);
    Add(300, 30, 12, 0);
    engine::Node& entry = goods().Entities()[1]->node();
    goods().GoodsButton_Click(&goods().Entities()[0]->node());
    ASSERT_TRUE(goods().currentSelectedGoods);
    goods().goodsInfos.erase(goods().goodsInfos.begin() + 1);
    goods().GoodsButton_Click(&entry);
    EXPECT_FALSE(goods().currentSelectedGoods);
    EXPECT_FALSE(goods().detailPanel->ActiveSelf());
}

// Emptied records stay with a plain refresh and leave with the refresh after a purchase; a rival's
// price is kept in 1..999.
TEST_F(GoodsManagerTest, RefreshesRemoveEmptiedRecords) {
    Add(300, 30, 12, 0);
    Add(300, 30, 12, 3);
    Add(300, 30, 12, 4);
    goods().goodsInfos[0]->quantity = 0;
    goods().goodsInfos[2]->quantity = 0;
    goods().AllGoodsRefresh();
    EXPECT_EQ(goods().goodsInfos.size(), 3u);
    EXPECT_EQ(goods().Entities().size(), 3u);
    goods().AllGoodsRefresh_AfterPurchase();
    EXPECT_EQ(RecordOrder(), std::vector<int32_t>{1});
    EXPECT_EQ(ViewOrder(), std::vector<int32_t>{1});
    EXPECT_EQ(goods().goodsContent->rect.size.y, GoodsManager::EntryStep + GoodsManager::ListMargin);

    for (auto [asked, got] : {std::pair{0, 1}, {-4, 1}, {1000, 999}, {500, 500}}) {
        goods().PriceChange_AIGoods(asked, goods().goodsInfos[0]);
        EXPECT_EQ(goods().goodsInfos[0]->price, got);
    }
    goods().goodsInfos[0]->quantity = 0;
    goods().PriceChange_AIGoods(50, goods().goodsInfos[0]);
    EXPECT_TRUE(goods().goodsInfos.empty());
}

// The fair price follows the player's copper and iron mines, half of them counted.
TEST_F(GoodsManagerTest, AffordablePriceFromThePlayersMines) {
    BuildHelper& build = BuildHelper::Instance();
    build.OwnedNumberOfBuilding[2] = 3;
    build.OwnedNumberOfBuilding[3] = 2;
    EXPECT_EQ(goods().GetAffordablePrice(), 40);
    build.OwnedNumberOfBuilding[0] = 50;  // stone mines do not count
    EXPECT_EQ(goods().GetAffordablePrice(), 40);
}

// A loaded list: records with a stat vector of the wrong length or not finite are dropped, prices
// are brought into 1..999, an identity used twice gets a fresh one, and emptied records leave when
// the view is rebuilt.
TEST_F(GoodsManagerTest, LoadedRecordsAreCheckedAndShown) {
    std::vector<float> stats(kBase.begin(), kBase.end());
    std::vector<float> nan = stats;
    nan[3] = std::numeric_limits<float>::quiet_NaN();
    GoodsSave save;
    save.goodsInfos = {{stats, 40, 5, 0, 2},   {stats, 0, 5, 3, 7},
                       {stats, 5000, 0, 3, 8}, {std::vector<float>(11, 1.0f), 40, 5, 0, 9},
                       {nan, 40, 5, 0, 10},    {stats, 40, 6, 1, 2}};
    save.stackIndex = 3;
    goods().DestroyAllGoods();
    Restore(save);
    ASSERT_EQ(goods().goodsInfos.size(), 4u);
    EXPECT_EQ(goods().goodsInfos[1]->price, 1);
    EXPECT_EQ(goods().goodsInfos[2]->price, 999);
    EXPECT_EQ(goods().goodsInfos[3]->index, 11);
    EXPECT_EQ(goods().stackIndex, 12);
    RunFrames(1);
    goods().Init_GoodsCreate();
    EXPECT_EQ(RecordOrder(), (std::vector<int32_t>{2, 7, 11}));
    EXPECT_EQ(ViewOrder(), (std::vector<int32_t>{2, 7, 11}));
    EXPECT_EQ(goods().Entities()[2]->texts[3]->Text(), "6");

    GoodsSave again;
    Capture(again);
    EXPECT_EQ(again.goodsInfos.size(), 3u);
    EXPECT_EQ(again.goodsInfos[1].gunInfo, stats);
    EXPECT_EQ(again.stackIndex, 12);
}

// A new game empties the list and starts the identities over.
TEST_F(GoodsManagerTest, ResetEmptiesTheMarket) {
    Add(300, 30, 12, 0);
    Add(300, 30, 12, 0);
    goods().GoodsButton_Click(&goods().Entities()[0]->node());
    Main::Instance().ResetGame();
    EXPECT_TRUE(goods().goodsInfos.empty());
    EXPECT_TRUE(goods().Entities().empty());
    EXPECT_EQ(goods().stackIndex, 0);
    EXPECT_FALSE(goods().currentSelectedGoods);
    EXPECT_EQ(goods().goodsContent->rect.size.y, 65.0f);
}

// The market panel on the phone at 100 and 150 percent, a wide window at 150 and 100 percent: the order
// view is at most its full height and at least what shows a line; the list keeps its header and two
// rows in every panel, never overlaps the order view and ends inside the panel; the detail starts on
// the order view and covers it.
TEST(GoodsPanelLayout, OrderViewAndListShareThePanel) {
    struct Case {
        engine::Vec2 panel;
        bool twoColumns;
        float orderHeight;
    };
    const Case cases[] = {
        {{720.0f, 928.0f}, false, GoodsManager::OrderViewHeight},
        {{480.0f, 501.0f}, false, 92.0f},
        {{1517.0f, 501.0f}, true, 501.0f - GoodsManager::PanelTop - GoodsManager::PanelMargin},
        {{2276.0f, 928.0f}, true, 928.0f - GoodsManager::PanelTop - GoodsManager::PanelMargin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.panel.x) + "x" + std::to_string(c.panel.y));
        for (float detailHeight : {196.0f, 288.0f}) {
            const GoodsManager::PanelLayout l = GoodsManager::LayoutOf(c.panel, detailHeight);
            EXPECT_EQ(l.twoColumns, c.twoColumns);
            EXPECT_FLOAT_EQ(l.orderView.h, c.orderHeight);
            EXPECT_GE(l.goods.h, GoodsManager::GoodsListMinimum);
            EXPECT_LE(l.goods.y + l.goods.h, c.panel.y - 16.0f);
            EXPECT_LE(l.goods.x + l.goods.w, c.panel.x - GoodsManager::PanelMargin);
            const bool apart =
                l.goods.y >= l.orderView.y + l.orderView.h || l.goods.x >= l.orderView.x + l.orderView.w;
            EXPECT_TRUE(apart);
            EXPECT_EQ(l.detail.x, l.orderView.x);
            EXPECT_EQ(l.detail.y, l.orderView.y);
            EXPECT_EQ(l.detail.w, l.orderView.w);
            EXPECT_GE(l.detail.h, std::min(detailHeight, l.orderView.h));
            EXPECT_LE(l.detail.y + l.detail.h, c.panel.y - 16.0f);
        }
    }
}

// A panel shorter than the list's minimum gives the order view nothing rather than a negative height.
TEST(GoodsPanelLayout, ATinyPanelGivesNoNegativeSizes) {
    const GoodsManager::PanelLayout l = GoodsManager::LayoutOf({200.0f, 150.0f}, 288.0f);
    EXPECT_GE(l.orderView.h, 0.0f);
    EXPECT_GE(l.goods.h, 0.0f);
    EXPECT_GE(l.detail.h, 0.0f);
}

}  // namespace
}  // namespace gunworks::testing
