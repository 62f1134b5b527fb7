#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "game/buildings/BuildHelper.h"
#include "game/data/TextHelper.h"
#include "game/events/EventManager.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/rivals/RivalHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class MarketManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
        // No event pulse fires in these games, so no event panel stops the clock.
        EventManager::Instance().pulseTimer.assign(EventManager::NumberOfPulse, 1.0e9f);
        // The market's own rules, with no rival company selling or moving the fair price.
        RivalHelper::Instance().RivalReset();
    }
    MarketManager& M() { return MarketManager::Instance(); }
    GoodsManager& Goods() { return GoodsManager::Instance(); }
    PlayerHelper& Ledger() { return PlayerHelper::Instance(); }
    void RunGameSeconds(float s) { RunSeconds(s / Main::Instance().gameSpeed); }

    // An open order of `quantity` units with `remain` still wanted, focus on accuracy.
    void OpenOrder(int32_t quantity, int32_t remain) {
        M().OrderOpen();
        M().currentOrder.currentFocus = 3;
        M().currentOrder.orderQuantity = quantity;
        M().currentOrder.remainOrder = remain;
    }
    // A batch of the reference gun with its damage moved by `damage`; the fair price is 30 with no
    // mines, so at price 30 the reference gun's overall value is its quality, 1000.
    GoodsPtr Batch(int32_t price, int32_t quantity, float damage = 0.0f, int32_t owner = -1) {
        GunStats g = MakingHelper::totalGunInfo_Base;
        g[0] += damage;
        Goods().CreateGoods(g, price, quantity, owner < 0 ? Ledger().PlayerNum : owner, false, -1);
        return Goods().goodsInfos.back();
    }
    const std::string& C(int n) { return TextHelper::Instance().String_Content[static_cast<size_t>(n)]; }
};

// A new game waits 300 game seconds for its first order, counting down in the order view, then opens
// an order of 20 units (no rivals yet) and shows the purchase countdown in place of the call button.
TEST_F(MarketManagerTest, TheFirstOrderOpensAfterItsTimer) {
    EXPECT_FALSE(M().currentOrder.open);
    EXPECT_FALSE(M().timer_Info->node().ActiveSelf());
    RunGameSeconds(299.0f);
    EXPECT_FALSE(M().currentOrder.open);
    EXPECT_EQ(M().market_time_stack, 0);
    EXPECT_NE(M().order_Info->Text().find("00:01"), std::string::npos) << M().order_Info->Text();

    RunGameSeconds(1.1f);
    const Order& o = M().currentOrder;
    ASSERT_TRUE(o.open);
    EXPECT_EQ(M().market_time_stack, 1);
    EXPECT_EQ(o.orderQuantity, 20);
    EXPECT_EQ(o.remainOrder, 20);
    EXPECT_FLOAT_EQ(M().timer_Order, 0.0f);
    EXPECT_TRUE(o.currentFocus >= 0 && o.currentFocus <= 6);
    EXPECT_GE(o.requirement[7], MarketManager::baseMagSize);
    EXPECT_EQ(o.requirement[8], MarketManager::baseReloadingTime);
    EXPECT_EQ(M().notices.back(), TextHelper::Instance().String_Content[20]);
    EXPECT_NE(M().order_Info->Text().find(TextHelper::Instance().String_Content[10]), std::string::npos);
    EXPECT_TRUE(M().timer_Info->node().ActiveSelf());
    EXPECT_FALSE(M().requestingMarketButton->node().ActiveSelf());
}

// The order's text lists the constrained stats two to a line, never magazine and reload, with
// "or less" on recoil and weight, then the focus and the units still wanted.
TEST_F(MarketManagerTest, TheOrderTextListsTheConstrainedStats) {
    Order o = MarketManager::ClosedOrder();
    o.open = true;
    o.currentFocus = 3;
    o.clientName = 2;
    o.requirement = {120.5f, 0, 0, 0, 215.25f, 0, 0, 10, 10, 3.5f};
    o.orderQuantity = 80;
    o.remainOrder = 50;
    M().currentOrder = o;
    M().OrderInfoRefresh();
    EXPECT_EQ(M().order_Info->Text(),
              "<size=110%><#00FF1E>Client Order</size></color>    <size=86%><#FF75CD>Client</size></color> "
              "<size=93%>Harbor Guard</size>\n<#6B7B8C>- - - - - - - - - - - - - -</color>\n"
              "<size=105%><#FFDC00>Requirements</size></color>\n"
              "<size=93%>  <#F5FF78>Damage</color> 120.5 or more   <#F5FF78>Recoil</color> 215.25 or less \n"
              "  <#F5FF78>Weight</color> 3.5 or less </size>\n"
              "<#6B7B8C>- - - - - - - - - - - - - -</color>\n"
              "<size=105%><#00FFE0>focus</color></size>  Accuracy <size=90%>(counts triple)</size>\n"
              "<size=105%><#3EC7FF>Remaining</color></size>  50/80");

    // With nothing above 0 but magazine and reload the list says so.
    M().currentOrder.requirement = {0, 0, 0, 0, 0, 0, 0, 10, 10, 0};
    M().OrderInfoRefresh();
    EXPECT_NE(M().order_Info->Text().find("Requirements</size></color>\n<size=93%></size>  None\n"),
              std::string::npos)
        << M().order_Info->Text();
}

// A step buys at most half the order, and never more than it still wants; the player is paid the
// asking price into money and total earnings with the money cue, and the step's notices say so.
TEST_F(MarketManagerTest, AStepBuysAtMostHalfTheOrderAndPaysTheAskingPrice) {
    struct Case {
        int32_t quantity, remain, bought;
    };
    const Case cases[] = {{80, 80, 40}, {80, 50, 40}, {81, 81, 40}, {21, 21, 10}};
    for (const Case& c : cases) {
        Goods().DestroyAllGoods();
        OpenOrder(c.quantity, c.remain);
        const GoodsPtr batch = Batch(30, 100);
        const float money = Ledger().Money(), total = Ledger().totalMoney;
        g.TakeCues();
        M().CyclicPurchase(M().GoodsInfoOrderChange());
        EXPECT_EQ(M().totalPurchase, c.bought) << c.quantity << "/" << c.remain;
        EXPECT_EQ(batch->quantity, 100 - c.bought);
        EXPECT_EQ(M().currentOrder.remainOrder, c.remain - c.bought);
        EXPECT_FLOAT_EQ(Ledger().Money(), money + 30.0f * static_cast<float>(c.bought));
        EXPECT_FLOAT_EQ(Ledger().totalMoney, total + 30.0f * static_cast<float>(c.bought));
        const auto cues = g.TakeCues();
        ASSERT_FALSE(cues.empty());
        EXPECT_EQ(cues[0].cue, 7);
        ASSERT_GE(M().notices.size(), 2u);
        EXPECT_EQ(M().notices[M().notices.size() - 2], C(19));
        EXPECT_EQ(M().notices.back(), "The client bought " + std::to_string(c.bought) +
                                          " of our guns.\n<sprite index=6> +" +
                                          std::to_string(30 * c.bought));
    }
}

// Goods below overall 500 are passed over and the step goes on to the next record; a rival's units
// count against the order but pay the player nothing; with nothing worth buying the summary says 0.
TEST_F(MarketManagerTest, GoodsBelow500ArePassedOverNotAStop) {
    OpenOrder(80, 80);
    const GoodsPtr dear = Batch(35, 50);          // 6 - 35/6 of 1000: 167
    const GoodsPtr rivals = Batch(30, 15, 0, 5);  // another company's
    const GoodsPtr fair = Batch(30, 50);
    const float money = Ledger().Money();
    // The list as given, not sorted: the dear batch comes first and is passed over.
    M().CyclicPurchase({dear, rivals, fair});
    EXPECT_EQ(dear->quantity, 50);
    EXPECT_EQ(rivals->quantity, 0);
    EXPECT_EQ(fair->quantity, 25);
    EXPECT_EQ(M().totalPurchase, 25);
    EXPECT_EQ(M().currentOrder.remainOrder, 40);
    EXPECT_FLOAT_EQ(Ledger().Money(), money + 750.0f);
    // The emptied rival batch left the list; the others stay in creation order.
    ASSERT_EQ(Goods().goodsInfos.size(), 2u);
    EXPECT_EQ(Goods().goodsInfos[0], dear);

    Goods().DestroyAllGoods();
    Batch(40, 10);
    const size_t before = M().notices.size();
    M().CyclicPurchase(M().GoodsInfoOrderChange());
    EXPECT_EQ(M().notices.size(), before + 1);
    EXPECT_EQ(M().notices.back(), "The client bought 0 of our guns.");
    EXPECT_EQ(M().currentOrder.remainOrder, 40);
}

// The purchase order: higher overall value first, then higher quality, then the lower price.
TEST_F(MarketManagerTest, TiesGoToHigherQualityThenTheLowerPrice) {
    OpenOrder(20, 20);
    // 993 at 29 and 1000 at 30 are both worth 1000.
    const GoodsPtr cheaper = Batch(29, 10, -21.0f);
    const GoodsPtr better = Batch(30, 10);
    EXPECT_EQ(Goods().GetQuality(cheaper->gunInfo), 993);
    EXPECT_EQ(Goods().GetOverall(993, 29), Goods().GetOverall(1000, 30));
    EXPECT_LT(M().Comparer_Overall(*better, *cheaper), 0);
    EXPECT_GT(M().Comparer_Overall(*cheaper, *better), 0);
    EXPECT_EQ(M().GoodsInfoOrderChange().front(), better);
    M().CyclicPurchase(M().GoodsInfoOrderChange());
    EXPECT_EQ(better->quantity, 0);
    EXPECT_EQ(cheaper->quantity, 10);

    // With 70 mines of each metal the fair price is 380: 1000 at 100 and at 101 are both worth 1147.
    BuildHelper::Instance().OwnedNumberOfBuilding[2] = 70;
    BuildHelper::Instance().OwnedNumberOfBuilding[3] = 70;
    ASSERT_EQ(Goods().GetAffordablePrice(), 380);
    Goods().DestroyAllGoods();
    OpenOrder(20, 20);
    const GoodsPtr at101 = Batch(101, 10);
    const GoodsPtr at100 = Batch(100, 10);
    EXPECT_EQ(Goods().GetOverall(1000, 101), Goods().GetOverall(1000, 100));
    EXPECT_LT(M().Comparer_Overall(*at100, *at101), 0);
    EXPECT_EQ(M().Comparer_Overall(*at100, *at100), 0);
    M().CyclicPurchase(M().GoodsInfoOrderChange());
    EXPECT_EQ(at100->quantity, 0);
    EXPECT_EQ(at101->quantity, 10);
}

// An order bought in full ends: every batch left is bought at 1 a unit (the player's 37 units give
// 37, a rival's pay the player nothing), the market is emptied and the next order comes 120 game
// seconds later.
TEST_F(MarketManagerTest, AFinishedOrderBuysTheRestAtOneAUnit) {
    OpenOrder(20, 10);
    Batch(30, 10);
    const GoodsPtr left = Batch(31, 37);
    Batch(30, 12, 0, 5);
    // The fair batch is bought first and completes the order.
    const float money = Ledger().Money();
    M().CyclicPurchase(M().GoodsInfoOrderChange());
    EXPECT_FALSE(M().currentOrder.open);
    EXPECT_EQ(M().currentOrder, M().InitOdrer);
    EXPECT_FLOAT_EQ(Ledger().Money(), money + 300.0f + 37.0f);
    EXPECT_TRUE(Goods().goodsInfos.empty());
    EXPECT_EQ(left->quantity, 0);
    const auto& n = M().notices;
    ASSERT_GE(n.size(), 2u);
    EXPECT_EQ(n[n.size() - 2], C(21));
    EXPECT_EQ(n.back(), "Leftover stock sold off: +37 <sprite index=6>");
    EXPECT_FALSE(M().timer_Info->node().ActiveSelf());

    EXPECT_EQ(M().market_time_stack, 1);
    RunGameSeconds(119.0f);
    EXPECT_FALSE(M().currentOrder.open);
    RunGameSeconds(1.1f);
    EXPECT_TRUE(M().currentOrder.open);
    EXPECT_EQ(M().currentOrder.orderQuantity, 40);
}

// The per-frame step: a purchase every 30 game seconds of an open order, none before.
TEST_F(MarketManagerTest, APurchaseStepEveryThirtyGameSeconds) {
    OpenOrder(80, 80);
    const GoodsPtr batch = Batch(30, 100);
    RunGameSeconds(29.5f);
    EXPECT_EQ(batch->quantity, 100);
    EXPECT_NE(M().timer_Info->Text().find("00:00"), std::string::npos) << M().timer_Info->Text();
    RunGameSeconds(0.6f);
    EXPECT_EQ(batch->quantity, 60);
    EXPECT_LT(M().timer_Purchase, 1.0f);
    RunGameSeconds(30.0f);
    EXPECT_FALSE(M().currentOrder.open) << "two steps of 40 complete an order of 80";
    EXPECT_TRUE(Goods().goodsInfos.empty());
}

}  // namespace
}  // namespace gunworks::testing
