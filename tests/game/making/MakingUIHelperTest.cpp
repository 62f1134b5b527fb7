#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "engine/widgets/TextInput.h"
#include "game/data/TextHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/research/ResearchHelper.h"
#include "game/rivals/RivalHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

const std::string kControls =
    "/InGameCanvas/Body/BottomPanel/GunMakingPanel/Content/Page/Content/Manufacture/Controls/";

class MakingUIHelperTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
        // The market's own rules, with no rival company selling or moving the fair price.
        RivalHelper::Instance().RivalReset();
        Tap("/InGameCanvas/Body/BottomPanel/BottomBar/GunMakingButton");
    }
    MakingUIHelper& ui() { return MakingUIHelper::Instance(); }
    PlayerHelper& ledger() { return PlayerHelper::Instance(); }
    // Focus the field as a press does (which empties it), type, and leave it.
    void Type(engine::TextInput& in, const std::string& text) {
        g.events.SetSelected(&in);
        in.Insert(text);
        g.events.SetSelected(nullptr);
    }
    void OpenOrder() {
        Order& o = MarketManager::Instance().currentOrder;
        o.requirement.assign(10, 0.0f);
        o.currentFocus = 0;
        o.requirement_PartsNum.assign(6, 0);
        o.orderQuantity = o.remainOrder = 80;
        o.open = true;
    }
    // A design needing `iron` and `copper` per unit that meets the order.
    void Design(float iron, float copper) {
        GunStats& d = MakingHelper::Instance().totalGunInfo;
        d = MakingHelper::totalGunInfo_Base;
        d[10] = iron;
        d[11] = copper;
        ui().requirement_Meet = true;
    }
    const std::string& Content(int i) {
        return TextHelper::Instance().String_Content[static_cast<size_t>(i)];
    }
    const std::string& Notice(int i) { return TextHelper::Instance().String_Notice[static_cast<size_t>(i)]; }
};

// Typed text: a non-number counts 0, the quantity is kept in 0..1000 and the price in 0..999, and
// the input shows what was kept. A press on an input empties it for typing.
TEST_F(MakingUIHelperTest, TypedQuantityAndPrice) {
    struct Case {
        const char* typed;
        int32_t quantity, price;
    };
    for (const Case& c : {Case{"250", 250, 250}, Case{"10000", 1000, 999}, Case{"1000", 1000, 999},
                          Case{"999", 999, 999}, Case{"0", 0, 0}, Case{"-5", 0, 0}, Case{"-", 0, 0},
                          Case{"", 0, 0}, Case{"abc", 0, 0}, Case{"7x", 7, 7}}) {
        SCOPED_TRACE(c.typed);
        Type(*ui().quantityInput, c.typed);
        Type(*ui().priceInput, c.typed);
        EXPECT_EQ(ui().quantity, c.quantity);
        EXPECT_EQ(ui().price, c.price);
        EXPECT_EQ(ui().quantityInput->Text(), std::to_string(c.quantity));
        EXPECT_EQ(ui().priceInput->Text(), std::to_string(c.price));
        EXPECT_EQ(ui().prospectiveIncome->Text(),
                  "<size=80%><sprite index=6></size> " + std::to_string(c.quantity * c.price));
    }
    // Focusing empties the text; the value stays until the edit ends.
    Type(*ui().quantityInput, "40");
    g.events.SetSelected(ui().quantityInput);
    EXPECT_EQ(ui().quantityInput->Text(), "");
    EXPECT_EQ(ui().quantity, 40);
    g.events.SetSelected(nullptr);
    EXPECT_EQ(ui().quantity, 0);
}

TEST_F(MakingUIHelperTest, QuickButtonsAddAndClamp) {
    struct Case {
        int32_t start;
        const char* button;
        int32_t after;
    };
    for (const Case& c :
         {Case{950, "QuickPlus100", 1000}, Case{50, "QuickMinus100", 0}, Case{5, "QuickPlus10", 15},
          Case{300, "QuickMinus100", 200}, Case{1000, "QuickPlus10", 1000}}) {
        ui().quantity = c.start;
        Tap(kControls + "Quick/" + c.button);
        EXPECT_EQ(ui().quantity, c.after) << c.button << " on " << c.start;
        EXPECT_EQ(ui().quantityInput->Text(), std::to_string(c.after));
    }
    Tap(kControls + "Quick/Quick0");
    EXPECT_EQ(ui().quantity, 0);
    EXPECT_EQ(ui().quantityInput->Text(), "");
    ui().price = 40;
    Tap(kControls + "PriceReset");
    EXPECT_EQ(ui().price, 0);
    EXPECT_EQ(ui().priceInput->Text(), "");
}

// 1000 units at 0.25 iron need 250: with 249.9 in stock the iron shows red and nothing is made;
// with 250 the run is made whole, iron and copper taken, one record owned by the player.
TEST_F(MakingUIHelperTest, ARunIsMadeWholeOrNotAtAll) {
    OpenOrder();
    Design(0.25f, 0.5f);
    ledger().SetIron(249.9f);
    ledger().SetCopper(600.0f);
    ledger().PlayerNum = 4;
    Type(*ui().quantityInput, "1000");
    Type(*ui().priceInput, "35");
    EXPECT_EQ(
        ui().finalCost->Text(),
        "<size=90%><sprite index=3></size><#FF3B00> 250</color>\n<size=90%><sprite index=2></size> 500");
    Tap(kControls + "MakeButton");
    EXPECT_TRUE(GoodsManager::Instance().goodsInfos.empty());
    EXPECT_FLOAT_EQ(ledger().Iron(), 249.9f);
    EXPECT_EQ(ui().quantity, 1000);

    ledger().SetIron(250.0f);
    ui().Show_FinalCost();
    EXPECT_EQ(ui().finalCost->Text(),
              "<size=90%><sprite index=3></size> 250\n<size=90%><sprite index=2></size> 500");
    Tap(kControls + "MakeButton");
    ASSERT_EQ(GoodsManager::Instance().goodsInfos.size(), 1u);
    const GoodsInfo& made = *GoodsManager::Instance().goodsInfos[0];
    EXPECT_EQ(made.owner, 4);
    EXPECT_EQ(made.quantity, 1000);
    EXPECT_EQ(made.price, 35);
    EXPECT_EQ(made.gunInfo, MakingHelper::Instance().totalGunInfo);
    EXPECT_FLOAT_EQ(ledger().Iron(), 0.0f);
    EXPECT_FLOAT_EQ(ledger().Copper(), 100.0f);
    // The inputs start over.
    EXPECT_EQ(ui().quantity, 0);
    EXPECT_EQ(ui().price, 0);
    EXPECT_EQ(ui().quantityInput->Text(), "");
    EXPECT_EQ(ui().priceInput->Text(), "");
}

// Each condition of a run on its own refuses it.
TEST_F(MakingUIHelperTest, RefusedRuns) {
    struct Case {
        const char* what;
        bool open, meets;
        int32_t quantity, price;
        float copper;
    };
    for (const Case& c :
         {Case{"no order", false, true, 10, 30, 100}, Case{"a design that misses", true, false, 10, 30, 100},
          Case{"no units", true, true, 0, 30, 100}, Case{"price 0", true, true, 10, 0, 100},
          Case{"copper short", true, true, 10, 30, 9.99f}}) {
        SCOPED_TRACE(c.what);
        OpenOrder();
        MarketManager::Instance().currentOrder.open = c.open;
        Design(0.5f, 1.0f);
        ui().requirement_Meet = c.meets;
        ledger().SetIron(100.0f);
        ledger().SetCopper(c.copper);
        ui().quantity = c.quantity;
        ui().price = c.price;
        ui().MakeGun();
        EXPECT_TRUE(GoodsManager::Instance().goodsInfos.empty());
        EXPECT_FLOAT_EQ(ledger().Iron(), 100.0f);
    }
}

// Without an order the remaining-order label shows its caption alone and the fair price only its
// hint; with one, the units still wanted and the fair price in both lines.
TEST_F(MakingUIHelperTest, OrderAndFairPriceLines) {
    ui().Show_RemainOrder();
    ui().Show_AffordablePrice();
    EXPECT_EQ(ui().remainOrder->Text(), Content(49));
    EXPECT_EQ(ui().affordablePrice[1]->Text(), "");
    EXPECT_EQ(ui().affordablePrice[0]->Text(), Notice(45));

    OpenOrder();
    MarketManager::Instance().currentOrder.remainOrder = 37;
    ui().Show_RemainOrder();
    ui().Show_AffordablePrice();
    EXPECT_EQ(ui().remainOrder->Text(), Content(49) + "\n<size=64%><#FFEF2D>" + Content(23) + "</color> 37");
    EXPECT_EQ(ui().affordablePrice[0]->Text(),
              "<size=79%><#FFEF2D>" + Content(30) + "</color> 30</size>\n" + Notice(45));
    EXPECT_EQ(ui().affordablePrice[1]->Text(), "<size=105%><#FFEF2D>" + Content(30) + "</color></size> 30");
}

// After the automatic design: no report when the design meets the order; the parts that need research
// listed when it misses for want of research; the "can't meet" line when nothing is missing.
TEST_F(MakingUIHelperTest, TheAutomaticDesignReport) {
    MakingHelper& making = MakingHelper::Instance();
    ResearchHelper::Instance().gunResearchLevel.assign(ResearchHelper::NumberOfGunResearch, 10);
    OpenOrder();
    making.AutoWeaponMake();
    ASSERT_TRUE(ui().requirement_Meet);
    EXPECT_FALSE(ui().autoAlarm_Panel->ActiveSelf());

    // Damage no part can reach, with every research done.
    MarketManager::Instance().currentOrder.requirement[0] = 100000.0f;
    making.AutoWeaponMake();
    ASSERT_FALSE(ui().requirement_Meet);
    EXPECT_TRUE(ui().autoAlarm_Panel->ActiveSelf());
    const std::string head =
        "<#ffff00>[" + Content(31) + " " + Notice(43) + "]</color>\n<line-height=50%>\n<line-height=100%>";
    EXPECT_EQ(ui().autoAlarm_Text->Text(), head + "\n" + Content(46));
    Tap("/InGameCanvas/Body/BottomPanel/GunMakingPanel/Content/Page/Content/Manufacture/AutoReport/"
        "CloseButton");
    EXPECT_FALSE(ui().autoAlarm_Panel->ActiveSelf());

    // No research: the required receiver grade that needs some is listed.
    ResearchHelper::Instance().gunResearchLevel.assign(ResearchHelper::NumberOfGunResearch, 0);
    int32_t researchedRow = -1;
    for (int32_t r = 0; r < 18 && researchedRow < 0; ++r)
        if (making.partsRequried[static_cast<size_t>(r)][1] > 0) researchedRow = r;
    ASSERT_GE(researchedRow, 0);
    // The order asks for that grade's damage, as an order derived from it does.
    MarketManager::Instance().currentOrder.requirement[0] =
        making.partsValue_New[static_cast<size_t>(researchedRow)][0];
    MarketManager::Instance().currentOrder.requirement_PartsNum[0] = researchedRow;
    making.AutoWeaponMake();
    ASSERT_FALSE(ui().requirement_Meet);
    const auto& rows = *making.PartsDetailList[0];
    std::string listed;
    for (const auto& row : rows)
        if (!row->textWarning->Text().empty()) listed += row->NoticeRequired_AutoAlarm() + "\n";
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(ui().autoAlarm_Text->Text().substr(0, head.size() + listed.size()), head + listed);
}

// Opening the panel starts the run over: quantity and price 0 with empty inputs.
TEST_F(MakingUIHelperTest, OpeningThePanelResetsTheRun) {
    Type(*ui().quantityInput, "120");
    Type(*ui().priceInput, "40");
    Tap("/InGameCanvas/Body/BottomPanel/BottomBar/MapButton");
    Tap("/InGameCanvas/Body/BottomPanel/BottomBar/GunMakingButton");
    EXPECT_EQ(ui().quantity, 0);
    EXPECT_EQ(ui().price, 0);
    EXPECT_EQ(ui().quantityInput->Text(), "");
    EXPECT_EQ(ui().priceInput->Text(), "");
}

}  // namespace
}  // namespace gunworks::testing
