#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/sdl/Fonts.h"
#include "engine/text/FontMetrics.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "game/data/TextHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/newgame/NewGameSetting.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SettingHelper.h"
#include "tests/engine/sdl/SdlFixture.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

// The tree the screen shows must keep the rules purchases rely on: every item once, each type's
// levels ascending in display order, each level needing the one below, nothing needing an item that
// comes later (so every item can be reached).
TEST(ResearchTreeTest, EveryItemOnceLevelsAscendEachNeedsTheOneBelow) {
    const auto& tree = ResearchHelper::ProductionResearchTree();
    ASSERT_EQ(tree.size(), static_cast<size_t>(ResearchHelper::NumberOfResearch));
    std::set<int32_t> seen;
    std::map<int32_t, const ResearchHelper::TreeEntry*> lastOfType;
    for (const auto& e : tree) {
        EXPECT_TRUE(e.researchNum >= 0 && e.researchNum < ResearchHelper::NumberOfResearch) << e.researchNum;
        EXPECT_TRUE(seen.insert(e.researchNum).second) << "item " << e.researchNum << " twice";
        ASSERT_TRUE(e.research_Type >= 0 && e.research_Type < ResearchHelper::NumberOfResearchType);
        for (int32_t need : e.required_research)
            EXPECT_TRUE(seen.count(need) && need != e.researchNum)
                << "item " << e.researchNum << " needs " << need << ", which is not shown before it";
        const auto* below = lastOfType[e.research_Type];
        if (below) {
            EXPECT_GT(e.level, below->level) << "item " << e.researchNum;
            EXPECT_NE(std::find(e.required_research.begin(), e.required_research.end(), below->researchNum),
                      e.required_research.end())
                << "item " << e.researchNum << " does not need the level below it";
        } else {
            EXPECT_GE(e.level, 1);
        }
        lastOfType[e.research_Type] = &e;
    }
    EXPECT_EQ(lastOfType.size(), static_cast<size_t>(ResearchHelper::NumberOfResearchType));
}

class ResearchHelperTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
    ResearchHelper& R() { return ResearchHelper::Instance(); }
    PlayerHelper& Ledger() { return PlayerHelper::Instance(); }
    // The display position of an item.
    ResearchEntity& Entry(int32_t researchNum) {
        for (ResearchEntity& e : R().productionResearch)
            if (e.researchNum == researchNum) return e;
        throw std::runtime_error("no entry for item " + std::to_string(researchNum));
    }
    void Buy(int32_t researchNum) {
        Ledger().SetResearch(Ledger().Research() + static_cast<float>(R().prices[researchNum]));
        R().ResearchButtonClick(Entry(researchNum));
        ASSERT_TRUE(R().researchCompleted[researchNum]) << "item " << researchNum;
    }
};

// Prices are read under the research difficulty, the nearest whole number with halves to even.
TEST_F(ResearchHelperTest, PricesFollowTheResearchDifficulty) {
    struct Case {
        float difficulty;
        int32_t item;
        int32_t price;
    };
    // Items 0, 4, 5 and 7 cost 10, 15, 45 and 225 at difficulty 1.
    const Case cases[] = {{1.0f, 0, 10},  {1.0f, 7, 225}, {1.5f, 0, 15}, {1.5f, 4, 22},  {1.5f, 5, 68},
                          {1.5f, 7, 338}, {0.5f, 4, 8},   {0.5f, 5, 22}, {3.0f, 7, 675}, {0.5f, 0, 5}};
    for (const Case& c : cases) {
        NewGameSetting::Instance().difficulty_ResearchPrice = c.difficulty;
        R().AfterSaveLoad_DifficultySet();
        EXPECT_EQ(R().prices[c.item], c.price) << "item " << c.item << " at " << c.difficulty;
    }
    // A reset reads them again with the multiplier of the new game.
    NewGameSetting::Instance().difficulty_ResearchPrice = 2.0f;
    Main::Instance().ResetGame();
    EXPECT_EQ(R().prices[7], 450);
    EXPECT_EQ(R().prices_gun[0], 24);
}

// A press buys only with the points for it and every prerequisite bought; the rest is ignored.
TEST_F(ResearchHelperTest, PurchasesNeedThePointsAndThePrerequisites) {
    struct Case {
        const char* what;
        std::vector<int32_t> before;  // bought first
        int32_t item;
        float stock;
        bool bought;
        float stockAfter;
    };
    // Item 0 costs 10 and needs nothing; item 1 costs 30 and needs 0; item 4 costs 15 and needs 0.
    const Case cases[] = {
        {"exactly the price, leaving 0", {}, 0, 10.0f, true, 0.0f},
        {"a hair short", {}, 0, 9.99f, false, 9.99f},
        {"more than enough", {}, 0, 25.5f, true, 15.5f},
        {"points but no prerequisite", {}, 1, 500.0f, false, 500.0f},
        {"points and the prerequisite", {0}, 1, 30.0f, true, 0.0f},
        {"another type's first level needs the first pickaxes", {}, 4, 500.0f, false, 500.0f},
        {"bought already: no second charge", {0}, 0, 500.0f, true, 500.0f},
    };
    for (const Case& c : cases) {
        Main::Instance().ResetGame();
        for (int32_t n : c.before) Buy(n);
        Ledger().SetResearch(c.stock);
        R().ResearchButtonClick(Entry(c.item));
        EXPECT_EQ(static_cast<bool>(R().researchCompleted[c.item]), c.bought) << c.what;
        EXPECT_FLOAT_EQ(Ledger().Research(), c.stockAfter) << c.what;
    }
}

// Buying the last prerequisite opens the entry at once; a bought entry closes and says so.
TEST_F(ResearchHelperTest, TheLastPrerequisiteOpensTheEntryAtOnce) {
    ResearchEntity& wideGrid = Entry(35);  // needs 34 (Substations) and 22 (Power Grid)
    for (int32_t n : {0, 20, 32, 33, 34}) Buy(n);
    EXPECT_FALSE(wideGrid.button->interactable);
    Buy(21);
    EXPECT_FALSE(wideGrid.button->interactable);
    Buy(22);
    EXPECT_TRUE(wideGrid.button->interactable);
    EXPECT_FALSE(Entry(22).button->interactable);
    EXPECT_NE(Entry(22).text->Text().find("<#F5FF78>Done</color>"), std::string::npos);
    EXPECT_EQ(R().hasRangePowerPlant, 3);
    EXPECT_EQ(R().hasPowerPlant, 3);
}

// A purchase sets the counter to the entry's level (not adds); a load rebuilds every counter from the
// bought items, the last bought entry of a type in display order winning.
TEST_F(ResearchHelperTest, CountersTakeTheLevelAndAreRebuiltAtLoad) {
    for (int32_t n : {0, 1, 2, 8, 12, 13, 16, 20, 24, 28, 29, 32}) Buy(n);
    const std::vector<int32_t> expected = {3, 0, 1, 2, 1, 1, 1, 2, 1};
    std::vector<int32_t> before;
    for (int t = 0; t < ResearchHelper::NumberOfResearchType; ++t) before.push_back(R().Item(t));
    EXPECT_EQ(before, expected);

    const std::vector<bool> saved = R().researchCompleted;
    for (int t = 0; t < ResearchHelper::NumberOfResearchType; ++t) R().SetItem(t, 0);
    R().AfterLoad_Init();
    std::vector<int32_t> after;
    for (int t = 0; t < ResearchHelper::NumberOfResearchType; ++t) after.push_back(R().Item(t));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(R().researchCompleted, saved);
    EXPECT_FALSE(Entry(2).button->interactable);
    EXPECT_TRUE(Entry(3).button->interactable);

    // A save with fewer items than the screen keeps what it has; nothing reads past its end.
    R().researchCompleted = {true, true};
    for (int t = 0; t < ResearchHelper::NumberOfResearchType; ++t) R().SetItem(t, 0);
    R().AfterLoad_Init();
    EXPECT_EQ(R().researchCompleted.size(), static_cast<size_t>(ResearchHelper::NumberOfResearch));
    EXPECT_EQ(R().hasLowMine, 2);
    EXPECT_EQ(R().hasFarm, 0);

    // A new game forgets it all.
    Main::Instance().ResetGame();
    EXPECT_EQ(R().researchCompleted, std::vector<bool>(ResearchHelper::NumberOfResearch, false));
    for (int t = 0; t < ResearchHelper::NumberOfResearchType; ++t) EXPECT_EQ(R().Item(t), 0) << t;
    EXPECT_EQ(R().gunResearchLevel, std::vector<int32_t>(ResearchHelper::NumberOfGunResearch, 0));
}

TEST_F(ResearchHelperTest, TheIndexerReachesTheNineCountersAndNothingElse) {
    for (int t = 0; t < ResearchHelper::NumberOfResearchType; ++t) R().SetItem(t, t + 1);
    EXPECT_EQ(R().hasLowMine, 1);
    EXPECT_EQ(R().hasHouse, 4);
    EXPECT_EQ(R().hasRangePowerPlant, 9);
    R().SetItem(9, 7);
    R().SetItem(-1, 7);
    EXPECT_EQ(R().Item(9), 0);
    EXPECT_EQ(R().Item(-1), 0);
    EXPECT_EQ(R().hasRangePowerPlant, 9);
}

TEST_F(ResearchHelperTest, EntryTexts) {
    struct Case {
        const char* what;
        int32_t item;
        std::string name;  // empty: the language file's
        int32_t price;     // -1: the table's
        bool bought;
        std::string text;
    };
    const Case cases[] = {
        {"open, cheap", 0, "", -1, false,
         "\n   <#78FFF7>Sharp Pickaxes</color>  <size=87%>10 <sprite index=5> </size>\n   "
         "<size=85%>Stone &amp; coal mine output +10%</size>"},
        {"bought", 0, "", -1, true,
         "\n   <size=95%>Sharp Pickaxes</size>   <#F5FF78>Done</color>\n   "
         "<size=85%>Stone &amp; coal mine output +10%</size>"},
        {"a price of 1000 or more", 12, "", 1200, false,
         "\n   <#78FFF7>Bunk Beds</color> <size=82%>1200 <sprite index=5> </size>\n   "
         "<size=85%>House population +1</size>"},
        {"free: no price", 28, "", 0, false,
         "\n   <#78FFF7>Coal Washing</color>  \n   <size=85%>Power plant coal use -20%</size>"},
        {"a name of 19 characters wraps the price", 32, "Nineteen characters", -1, false,
         "\n   <#78FFF7>Nineteen characters</color>  \n    <size=87%>20 <sprite index=5> </size>\n   "
         "<size=85%>Power plant range +1 tile</size>"},
        {"18 characters do not", 32, "Eighteen character", -1, false,
         "\n   <#78FFF7>Eighteen character</color>  <size=87%>20 <sprite index=5> </size>\n   "
         "<size=85%>Power plant range +1 tile</size>"},
        {"19 Hangul characters count as 19", 32, "가나다라마바사아자차카타파하가나다라마", -1, true,
         "\n   <size=95%>가나다라마바사아자차카타파하가나다라마</size>   \n    <#F5FF78>Done</color>\n   "
         "<size=85%>Power plant range +1 tile</size>"},
    };
    const auto names = TextHelper::Instance().String_ResearchName;
    for (const Case& c : cases) {
        Main::Instance().ResetGame();
        TextHelper::Instance().String_ResearchName = names;
        if (!c.name.empty()) TextHelper::Instance().String_ResearchName[c.item] = c.name;
        if (c.price >= 0) R().prices[c.item] = c.price;
        R().researchCompleted[c.item] = c.bought;
        R().ResearchTextUISet();
        std::string want = c.text;
        // The language file's ampersand is read as one character.
        for (size_t at; (at = want.find("&amp;")) != std::string::npos;) want.replace(at, 5, "&");
        EXPECT_EQ(Entry(c.item).text->Text(), want) << c.what;
    }
}

TEST_F(ResearchHelperTest, StepsShowAsWholeNumbers) {
    const char* want[] = {"10", "10", "10", "1", "10", "10", "10", "20", "1"};
    for (int t = 0; t < ResearchHelper::NumberOfResearchType; ++t)
        EXPECT_EQ(ResearchHelper::ResearchEffectToString(t), want[t]) << t;
}

// Every card's text fits its card without wrapping, bought or not, in both languages, on a phone and
// on a wide window; a wide window lays the cards out in columns inside the list.
TEST_F(ResearchHelperTest, CardsFitTheirTextInBothLanguagesAndFillWideWindows) {
    // Measured with the shipped font, as the screen draws it.
    engine::SetDefaultFontMetrics(
        std::make_shared<engine::sdl::TtfFontMetrics>(engine::sdl::testing::Fonts()));
    struct Restore {
        ~Restore() { engine::SetDefaultFontMetrics(nullptr); }
    } restore;
    Tap("/InGameCanvas/Body/BottomPanel/BottomBar/ResearchButton");
    for (engine::Vec2 canvas :
         {engine::Vec2{720, 1280}, engine::Vec2{1463, 1280}, engine::Vec2{2400, 1080}}) {
        g.scene.SetCanvasSize(canvas);
        RunFrames(1);
        const engine::Rect list = R().productionList->node().ScreenRect();
        EXPECT_EQ(R().productionColumns, ResearchHelper::ColumnsFor(list.w));
        EXPECT_EQ(R().productionColumns, canvas.x < 1000 ? 1 : canvas.x < 2000 ? 2 : 4);
        for (int language : {1, 0}) {
            SettingHelper::Instance().SetLanguage(language);
            for (bool bought : {false, true}) {
                R().researchCompleted.assign(ResearchHelper::NumberOfResearch, bought);
                R().ResearchUISet();
                for (const ResearchEntity& e : R().productionResearch) {
                    const engine::Rect card = e.card->ScreenRect();
                    EXPECT_TRUE(card.x >= list.x - 0.5f && card.x + card.w <= list.x + list.w + 0.5f)
                        << e.card->Path();
                    EXPECT_GE(card.w, ResearchHelper::kMinCardWidth - ResearchHelper::kCardGap);
                    const engine::Rect box = e.text->node().ScreenRect();
                    EXPECT_LE(e.text->PreferredWidth(), box.w) << e.text->Text();
                    EXPECT_LE(e.text->PreferredHeight(), box.h) << e.text->Text();
                }
            }
        }
    }
}

// A language change rewrites the cards.
TEST_F(ResearchHelperTest, ALanguageChangeRewritesTheCards) {
    SettingHelper::Instance().SetLanguage(0);
    EXPECT_NE(Entry(0).text->Text().find("날카로운 곡괭이"), std::string::npos) << Entry(0).text->Text();
    SettingHelper::Instance().SetLanguage(1);
    EXPECT_NE(Entry(0).text->Text().find("Sharp Pickaxes"), std::string::npos);
}

}  // namespace
}  // namespace gunworks::testing
