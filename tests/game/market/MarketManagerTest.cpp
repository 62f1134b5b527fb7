#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/lifecycle/Main.h"
#include "game/market/MarketManager.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class MarketManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
    MarketManager& M() { return MarketManager::Instance(); }
    void RunGameSeconds(float s) { RunSeconds(s / Main::Instance().gameSpeed); }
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

}  // namespace
}  // namespace gunworks::testing
