#include <gtest/gtest.h>

#include "engine/sdl/Fonts.h"
#include "engine/text/FontMetrics.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "game/data/TextHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/research/ResearchHelper.h"
#include "game/research/ResearchSave.h"
#include "game/ui/SettingHelper.h"
#include "tests/engine/sdl/SdlFixture.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class FirearmResearchTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
    ResearchHelper& R() { return ResearchHelper::Instance(); }
    PlayerHelper& Ledger() { return PlayerHelper::Instance(); }
    ResearchEntity_Gun& Entry(int kind) { return R().firearmResearch[static_cast<size_t>(kind)]; }
    const std::string& Text(int kind) { return Entry(kind).text->Text(); }
};

// The next level costs the base price times the level it reaches; a press is refused without the
// points and at level 10, which the card shows as MAX.
TEST_F(FirearmResearchTest, LevelsCostTheBaseTimesTheNextLevelUpToTen) {
    ASSERT_EQ(R().prices_gun[0], 12);
    struct Case {
        const char* what;
        int32_t level;
        float stock;
        int32_t levelAfter;
        float stockAfter;
    };
    const Case cases[] = {
        {"level 0 to 1 costs the base", 0, 12.0f, 1, 0.0f},
        {"a hair short", 0, 11.99f, 0, 11.99f},
        {"level 9 to 10 costs ten times the base", 9, 125.0f, 10, 5.0f},
        {"at level 10 nothing more is bought", 10, 1000.0f, 10, 1000.0f},
    };
    for (const Case& c : cases) {
        R().gunResearchLevel[0] = c.level;
        Ledger().SetResearch(c.stock);
        R().ResearchGunButtonClick(Entry(0));
        EXPECT_EQ(R().gunResearchLevel[0], c.levelAfter) << c.what;
        EXPECT_FLOAT_EQ(Ledger().Research(), c.stockAfter) << c.what;
        EXPECT_EQ(R().gunResearchLevel[1], 0) << c.what;
    }
    EXPECT_EQ(Text(0), "<#78FFF7><size=105%>Receiver Tech LvMAX</size></color>\n<#F5FF78>Done</color>");
    R().gunResearchLevel[0] = 0;
    R().GunResearchTextUISet();
    EXPECT_EQ(Text(0), "<#78FFF7><size=105%>Receiver Tech Lv1</size></color>\nCost: 12 <sprite index=5> \n" +
                           TextHelper::Instance().String_Content[2] +
                           "\nUnlocks better receivers. Next unlock: Lv 1");
}

// A part kind's card names the next level at which one of its parts unlocks, jumping as soon as that
// level is reached, and -1 once every part is open; a utility card gives the effect of one level.
TEST_F(FirearmResearchTest, TheCardNamesTheNextUnlockOrTheUtilityEffect) {
    // Receiver grades need every level from 0 to 10; stock grades every one but 9.
    const std::pair<int32_t, int32_t> receiver[] = {{0, 1}, {1, 2}, {4, 5}, {9, 10}, {10, -1}, {12, -1}};
    for (auto [level, next] : receiver) {
        R().gunResearchLevel[0] = level;
        EXPECT_EQ(R().NextUnlockLevel(0), next) << "receiver level " << level;
    }
    R().gunResearchLevel[2] = 8;
    EXPECT_EQ(R().NextUnlockLevel(2), 10);
    R().gunResearchLevel[0] = 3;
    R().GunResearchTextUISet();
    EXPECT_NE(Text(0).find("Next unlock: Lv 4"), std::string::npos) << Text(0);
    for (int32_t level : {0, 7}) {
        R().gunResearchLevel[8] = level;
        R().gunResearchLevel[9] = level;
        R().GunResearchTextUISet();
        EXPECT_NE(Text(8).find("Iron & copper per gun -2% per level"), std::string::npos) << Text(8);
        EXPECT_NE(Text(9).find("Gun weight -2% per level"), std::string::npos) << Text(9);
    }
}

// A free grant has no upper limit: past 10 the card shows MAX, the kind counts as complete and its
// whole level counts toward the company's technology, which leaves out the two utility kinds.
TEST_F(FirearmResearchTest, FreeGrantsAndTheCompanysTechnology) {
    R().JustResearchGunParts(2, 12);
    EXPECT_EQ(R().gunResearchLevel[2], 12);
    EXPECT_NE(Text(2).find("LvMAX"), std::string::npos);
    EXPECT_EQ(R().GetFirearmResearchLevel(), 12);
    R().JustResearchGunParts(8, 10);
    R().JustResearchGunParts(9, 10);
    EXPECT_EQ(R().GetFirearmResearchLevel(), 12);
    EXPECT_FALSE(R().GunResearch_AllCompleted());
    for (int k = 0; k < 8; ++k)
        if (k != 2) R().JustResearchGunParts(k, 10);
    EXPECT_EQ(R().GetFirearmResearchLevel(), 82);
    EXPECT_TRUE(R().GunResearch_AllCompleted());
    Main::Instance().ResetGame();
    EXPECT_EQ(R().GetFirearmResearchLevel(), 0);
}

// Buying the level a chosen part needs clears its warning and puts the part into the design at once;
// a level of another kind leaves both as they are.
TEST_F(FirearmResearchTest, BuyingTheLevelClearsTheChosenPartsWarning) {
    MakingHelper& m = MakingHelper::Instance();
    GunpartsInfoNew& semiAuto = *m.gunpartsInfos[2];  // semi-auto grade 1 needs receiver level 1
    semiAuto.value_changer->Set(1.0f);
    EXPECT_EQ(semiAuto.textWarning->Text(), "Receiver Tech Lv1 required");
    EXPECT_FLOAT_EQ(m.totalGunInfo[0], 1.0f);
    Ledger().SetResearch(100.0f);
    R().ResearchGunButtonClick(Entry(1));
    EXPECT_EQ(semiAuto.textWarning->Text(), "Receiver Tech Lv1 required");
    R().ResearchGunButtonClick(Entry(0));
    EXPECT_EQ(semiAuto.textWarning->Text(), "");
    EXPECT_FLOAT_EQ(m.totalGunInfo[0], m.partsValue_New[6][0]);
    EXPECT_EQ(m.dropdown_parts->options[0], "Receiver");
}

// The levels go into the game file and come back; a list the ten kinds cannot be matched to, or
// levels no game reaches, are not trusted.
TEST_F(FirearmResearchTest, TheLevelsAreSavedAndCheckedWhenLoaded) {
    R().gunResearchLevel = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ResearchSave saved;
    Capture(saved);
    ASSERT_TRUE(saved.gunResearchLevel);
    Main::Instance().ResetGame();
    Restore(saved);
    EXPECT_EQ(R().gunResearchLevel, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    struct Case {
        const char* what;
        std::optional<std::vector<int32_t>> saved;
        std::vector<int32_t> after;  // after the loading end
    };
    const Case cases[] = {
        {"none", std::nullopt, std::vector<int32_t>(10, 0)},
        {"too short", std::vector<int32_t>{3, 3}, std::vector<int32_t>(10, 0)},
        {"too long", std::vector<int32_t>(11, 3), std::vector<int32_t>(10, 0)},
        {"negative and huge",
         std::vector<int32_t>{-5, 2147483647, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, ResearchHelper::maxSavedGunLevel, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Restore(ResearchSave{.researchCompleted = std::nullopt, .gunResearchLevel = c.saved});
        R().AfterLoad_Init();
        EXPECT_EQ(R().gunResearchLevel, c.after) << c.what;
        EXPECT_GT(R().GunResearchPrice(1), 0) << c.what;
    }
}

// Every card's text fits its card with the shipped font, at every level and in both languages, on a
// phone and on a wide window; a language change rewrites the cards.
TEST_F(FirearmResearchTest, CardsFitTheirTextInBothLanguages) {
    engine::SetDefaultFontMetrics(
        std::make_shared<engine::sdl::TtfFontMetrics>(engine::sdl::testing::Fonts()));
    struct Restore {
        ~Restore() { engine::SetDefaultFontMetrics(nullptr); }
    } restore;
    Tap("/InGameCanvas/Body/BottomPanel/BottomBar/ResearchButton");
    Tap("/InGameCanvas/Body/BottomPanel/ResearchPanel/FirearmTab");
    for (engine::Vec2 canvas : {engine::Vec2{720, 1280}, engine::Vec2{1463, 1280}}) {
        g.scene.SetCanvasSize(canvas);
        RunFrames(1);
        const engine::Rect list = R().firearmList->node().ScreenRect();
        EXPECT_EQ(R().firearmColumns, ResearchHelper::ColumnsFor(list.w));
        for (int language : {1, 0}) {
            SettingHelper::Instance().SetLanguage(language);
            for (int32_t level : {0, 5, 9, 10}) {
                R().gunResearchLevel.assign(ResearchHelper::NumberOfGunResearch, level);
                R().GunResearchTextUISet();
                for (const ResearchEntity_Gun& e : R().firearmResearch) {
                    const engine::Rect card = e.card->ScreenRect();
                    EXPECT_TRUE(card.x >= list.x - 0.5f && card.x + card.w <= list.x + list.w + 0.5f);
                    const engine::Rect box = e.text->node().ScreenRect();
                    EXPECT_LE(e.text->PreferredWidth(), box.w) << e.text->Text();
                    EXPECT_LE(e.text->PreferredHeight(), box.h) << e.text->Text();
                }
            }
        }
    }
    SettingHelper::Instance().SetLanguage(0);
    EXPECT_NE(Text(0).find("리시버 연구"), std::string::npos) << Text(0);
    SettingHelper::Instance().SetLanguage(1);
    EXPECT_NE(Text(0).find("Receiver Tech"), std::string::npos);
}

}  // namespace
}  // namespace gunworks::testing
