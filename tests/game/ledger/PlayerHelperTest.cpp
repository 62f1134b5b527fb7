/*
 * Checks the player's stocks, payments, population and the text made from them. Most tests use a
 * PlayerHelper of their own, with no game running; the money readout needs a booted game because
 * it sets money below zero. The display test binds labels and an image by pointer, then compares
 * what they show with the text the helper builds.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/ledger/PlayerHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks {
namespace {

// Money below 0 ends the game through the journal; JournalHelperTest covers it in a running game.
TEST(PlayerHelperTest, StocksClampAtZero) {
    // Each stock is raised to 7 before it is set to -5, so the 0 read back comes from the clamp
    // and not from the starting value. Index 6 is left out because it addresses money.
    PlayerHelper p;
    for (int index : {0, 1, 2, 3, 4, 5, 9, -1}) {
        p.SetItem(index, 7.0f);
        p.SetItem(index, -5.0f);
        EXPECT_EQ(p.Item(index), 0.0f) << index;
    }
    p.SetStone(-5.0f);
    EXPECT_EQ(p.Stone(), 0.0f);
    // Index 9 and 0 address stone.
    p.SetItem(9, 3.0f);
    EXPECT_EQ(p.Stone(), 3.0f);
    EXPECT_EQ(p.Item(0), 3.0f);
}

TEST(PlayerHelperTest, PaymentIsWholeOrNothing) {
    PlayerHelper p;
    for (int i = 0; i < 6; ++i) p.SetItem(i, 10.0f);
    p.SetMoney(100.0f);
    PlayerHelper::Resources exact = {10, 10, 10, 10, 10, 10, 100};
    EXPECT_TRUE(p.PayResource(exact));
    // A price equal to the stock is payable and leaves exactly 0, money at index 6 included.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p.Item(i), 0.0f) << i;

    p.RefundResource({5, 5, 5, 5, 5, 5, 50});
    p.SetCopper(4.5f);
    // Only copper falls short, 4.5 against 5. The whole payment is refused, and the stocks read
    // below show that nothing was taken before the shortage was found.
    EXPECT_FALSE(p.HasResources({1, 1, 5, 1, 1, 1, 1}));
    EXPECT_FALSE(p.PayResource({1, 1, 5, 1, 1, 1, 1}));
    EXPECT_EQ(p.Stone(), 5.0f);
    EXPECT_EQ(p.Copper(), 4.5f);
    EXPECT_EQ(p.Money(), 50.0f);
    // Refunds have no upper limit.
    p.RefundResource({0, 0, 0, 0, 0, 0, 1000000});
    EXPECT_EQ(p.Money(), 1000050.0f);
}

TEST(PlayerHelperTest, Population) {
    PlayerHelper p;
    EXPECT_EQ(p.MaxPop(), 10);
    p.SetCurrentPop(8);
    // The limit is inclusive: 8 + 3 = 11 passes 10 and is refused, while 7 + 3 = 10 is allowed.
    EXPECT_FALSE(p.PossiblePop(3));
    p.SetCurrentPop(7);
    EXPECT_TRUE(p.PossiblePop(3));
    // A negative maximum leaves the limit at 10, while a negative current count becomes 0 instead
    // of keeping the 7 set before.
    p.SetMaxPop(-4);
    p.SetCurrentPop(-1);
    EXPECT_EQ(p.MaxPop(), 10);
    EXPECT_EQ(p.CurrentPop(), 0);
}

TEST(PlayerHelperTest, ResourceReadout) {
    PlayerHelper p;
    p.SetStone(999.9f);
    p.SetCoal(1500.0f);
    p.SetCurrentPop(3);
    // A change of 0 prints blanks in place of a figure, a negative one is wrapped in red, and
    // 0.125 rounds to +0.13. The seventh entry is money, which this text leaves out. The stock
    // itself is cut, so 999.9 shows as 999.
    PlayerHelper::Changes changes = {0.5f, -2.0f, 0.0f, 0.0f, 0.0f, 0.125f, 0.0f};
    const std::string expected =
        "<size=105%><sprite index=0></size> 999 <size=85%>(+0.5)</size>  "
        "<size=105%><sprite index=1></size> 1.50K <size=85%><#FF4A4A>(-2)</color></size>  \n"
        "<size=105%><sprite index=2></size> 0 <size=85%>      </size>  "
        "<size=105%><sprite index=3></size> 0 <size=85%>      </size>  \n"
        "<size=105%><sprite index=4></size> 0 <size=85%>      </size>  "
        "<size=105%><sprite index=5></size> 0 <size=85%>(+0.13)</size>   <sprite index=7> 3/10";
    EXPECT_EQ(p.ResourceUIText(changes), expected);
    p.SetCurrentPop(10);
    // At 10 of 10 the population turns red.
    EXPECT_NE(p.ResourceUIText(changes).find("</size>  <#FF4A4A> <sprite index=7> 10/10"), std::string::npos);
}

// Negative money is shown as it is; set in a running game, whose journal hears of it.
using PlayerHelperGameTest = testing::GameFixture;
TEST_F(PlayerHelperGameTest, MoneyReadout) {
    FinishLoading();
    PlayerHelper& p = PlayerHelper::Instance();
    p.SetMoney(12345.6f);
    EXPECT_EQ(p.MoneyUIText(0.0f), "<sprite index=6> 12.35K\n     <size=85%> </size>");
    EXPECT_EQ(p.MoneyUIText(2.5f), "<sprite index=6> 12.35K\n     <size=85%>(+2.5)</size>");
    // The fraction is dropped toward zero, so -20.9 reads -20.
    p.SetMoney(-20.9f);
    EXPECT_EQ(p.MoneyUIText(-1.0f), "<sprite index=6> -20\n     <size=85%><#FF4A4A>(-1)</color></size>");
}

TEST(PlayerHelperTest, DisplaysIntoBoundWidgets) {
    // The nodes own the widgets and the helper only points at them. The root is declared first so
    // that it is destroyed last.
    engine::Node root;
    PlayerHelper p;
    p.resource_text = &root.AddChild("res").Add<engine::Label>();
    p.money_text = &root.AddChild("money").Add<engine::Label>();
    p.corporationName = &root.AddChild("name").Add<engine::Label>();
    p.corporateLogo = &root.AddChild("logo").Add<engine::Image>();
    p.Logos = {"logo_0", "logo_1"};
    p.SetMoney(1000.0f);
    p.ResourceUIDisplay({});
    EXPECT_EQ(p.money_text->Text(), "<sprite index=6> 1.00K\n     <size=85%> </size>");
    EXPECT_EQ(p.resource_text->Text(), p.ResourceUIText({}));
    p.nameString = "Acme";
    p.PlayerNum = 1;
    // PlayerNum picks the logo by its index in Logos. This first call runs while
    // corporationName_default is still unbound.
    p.SetCorporationInfo();
    EXPECT_EQ(p.corporationName->Text(), "Acme");
    EXPECT_EQ(p.corporateLogo->sprite, "logo_1");
    // A name is the player's text, never markup, in the rich label and the plain one alike.
    p.corporationName_default = &root.AddChild("plain").Add<engine::Label>();
    p.corporationName_default->SetRich(false);
    p.nameString = "<size=400%>WW<#FF0000>";
    p.SetCorporationInfo();
    for (const engine::Label* label : {p.corporationName, p.corporationName_default}) {
        // The rich label needs its markup resolved before the comparison, while the plain one
        // shows its text as it stands. Both must come out as the typed name, tags included.
        EXPECT_EQ(engine::utf8::Encode(label->Style().rich ? engine::VisibleText(label->Text())
                                                           : engine::utf8::Decode(label->Text())),
                  p.nameString);
        // If a tag were obeyed, its run would be four times the size or red.
        for (const engine::GlyphRun& run : label->Layout().runs) {
            EXPECT_EQ(run.fontSize, label->Style().fontSize);
            EXPECT_EQ(run.color, label->Style().color);
        }
    }
}

}  // namespace
}  // namespace gunworks
