#include <gtest/gtest.h>

#include "engine/sdl/Fonts.h"
#include "engine/text/FontMetrics.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "game/data/TextHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/SettingHelper.h"
#include "tests/engine/sdl/SdlFixture.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

// Three made-up part grades, so each case shows its rule in numbers a reader can follow.
MakingHelper::PartsValues SmallTable() {
    MakingHelper::PartsValues v{};
    v[0] = {200, 600, 0, 0, 300, 20, 10, 0, 0, 1.5f, 1.0f, 2.0f};
    v[1] = {20, 0, 300, 15, 20, 0, 0, 0, 0, 1.0f, 0.5f, 1.0f};
    v[2] = {0, 0, 0, 5, -400, 30, 0, 12, 3.0f, 0.5f, 0.004f, 0.3f};
    return v;
}

TEST(GunInfoRules, SumsThenResearchPoliciesDifficultyAndFloors) {
    struct Case {
        const char* what;
        std::vector<int32_t> rows;
        std::vector<int32_t> levels;  // gunResearchLevel
        std::vector<int32_t> policies;
        float difficulty;
        GunStats expected;
    };
    const Case cases[] = {
        {"no part: every stat at its floor",
         {},
         {},
         {},
         1.0f,
         {1, 1, 1, 1, 1, 1, 1, 1, 0.01f, 0.01f, 0.01f, 0.01f}},
        {"two parts add up stat by stat",
         {0, 1},
         {},
         {},
         1.0f,
         {220, 600, 300, 15, 320, 20, 10, 1, 0.01f, 2.5f, 1.5f, 3.0f}},
        {"recoil driven below 1 and a tiny iron cost meet their floors",
         {2},
         {},
         {},
         1.0f,
         {1, 1, 1, 5, 1, 30, 1, 12, 3.0f, 0.5f, 0.01f, 0.3f}},
        {"material saving at level 10: iron and copper at 0.8",
         {0},
         {0, 0, 0, 0, 0, 0, 0, 0, 10, 0},
         {},
         1.0f,
         {200, 600, 1, 1, 300, 20, 10, 1, 0.01f, 1.5f, 0.8f, 1.6f}},
        {"lightweighting at level 5: weight at 0.9",
         {0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
         {},
         1.0f,
         {200, 600, 1, 1, 300, 20, 10, 1, 0.01f, 1.5f * 0.9f, 1.0f, 2.0f}},
        {"policies 9 and 13 cancel on damage and recoil",
         {0},
         {},
         {9, 13, 0, 0},
         1.0f,
         {200, 600, 1, 1, 300, 20, 10, 1, 0.01f, 1.5f, 1.0f, 2.0f}},
        {"policy 16 alone",
         {0, 1},
         {},
         {16},
         1.0f,
         {220 * 0.9f, 600 * 0.9f, 300 * 0.9f, 15 * 0.9f, 320 * 1.1f, 20 * 0.9f, 10 * 0.9f, 1, 0.01f, 2.5f,
          1.5f * 0.8f, 3.0f * 0.8f}},
        {"the gun-part difficulty scales iron and copper only",
         {0},
         {},
         {},
         1.5f,
         {200, 600, 1, 1, 300, 20, 10, 1, 0.01f, 1.5f, 1.5f, 3.0f}},
        {"the difficulty comes after the research saving",
         {0},
         {0, 0, 0, 0, 0, 0, 0, 0, 10, 0},
         {},
         2.0f,
         {200, 600, 1, 1, 300, 20, 10, 1, 0.01f, 1.5f, 1.6f, 3.2f}},
    };
    const MakingHelper::PartsValues table = SmallTable();
    for (const Case& c : cases) {
        GunStats mod{};
        const GunStats g =
            MakingHelper::ComputeGunInfo(table, c.rows, c.levels, c.policies, c.difficulty, mod);
        for (int s = 0; s < NumberOfStat; ++s)
            EXPECT_FLOAT_EQ(g[s], c.expected[s]) << c.what << ", stat " << s;
    }
}

TEST(GunInfoRules, PolicyMultipliers) {
    struct Case {
        std::vector<int32_t> policies;
        std::vector<std::pair<int, float>> changed;  // every other stat stays at exactly 1
    };
    const Case cases[] = {
        {{}, {}},
        {{9, 13}, {}},
        {{9}, {{0, 1.1f}, {4, 1.1f}}},
        {{10, 12}, {}},
        {{11, 11}, {{2, 1.2f}, {9, 1.2f}}},
        {{14, 0, 3, 17}, {{5, 1.1f}, {6, 0.9f}}},
        {{16},
         {{0, 0.9f},
          {1, 0.9f},
          {2, 0.9f},
          {3, 0.9f},
          {4, 1.1f},
          {5, 0.9f},
          {6, 0.9f},
          {10, 0.8f},
          {11, 0.8f}}},
    };
    for (const Case& c : cases) {
        const GunStats mod = MakingHelper::PolicyMultipliers(c.policies);
        GunStats expected;
        expected.fill(1.0f);
        for (auto [s, m] : c.changed) expected[s] = m;
        for (int s = 0; s < NumberOfStat; ++s)
            EXPECT_FLOAT_EQ(mod[s], expected[s])
                << "policies " << ::testing::PrintToString(c.policies) << ", stat " << s;
    }
}

TEST(GunpartsRowText, StatChangesBreakOnceAndShowCostsUnderTheDifficulty) {
    const std::vector<std::string> names = {"Damage", "Fire rate", "Range",    "Accuracy", "Recoil",
                                            "Aiming", "Hip fire",  "Magazine", "Reload",   "Weight"};
    const std::string iron = "<size=75%><sprite index=3></size>",
                      copper = "<size=75%><sprite index=2></size>";
    auto name = [&](int j) { return "<lowercase><#78FFF7>" + names[j] + "</color></lowercase>"; };
    struct Case {
        const char* what;
        std::array<float, 12> values;
        float difficulty;
        std::string text;
    };
    const Case cases[] = {
        {"four values, no weight: one line",
         {120, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0.5f, 1.5f},
         1.0f,
         name(0) + "+120  " + name(4) + "+30  " + iron + "+0.5  " + copper + "+1.5  "},
        {"four values with weight: the break comes before it",
         {0, 0, 0, 0, -73, 0, 0, 0, 0, 0.5f, 0.3f, 0.65f},
         1.0f,
         name(4) + "-73  \n" + name(9) + "+0.5  " + iron + "+0.3  " + copper + "+0.65  "},
        {"six values: the break comes before the fifth",
         {0, 0, 0, 44, 0, 202, 44, 0, 0, 0.25f, 0.1f, 0.9f},
         1.0f,
         name(3) + "+44  " + name(5) + "+202  " + name(6) + "+44  " + name(9) + "+0.25  \n" + iron +
             "+0.1  " + copper + "+0.9  "},
        {"a negative value has no plus; costs under the difficulty",
         {0, 0, 0, 0, 0, 0, 0, 0, -1.9f, -0.5f, 2.0f, 0.35f},
         1.5f,
         name(8) + "-1.9  \n" + name(9) + "-0.5  " + iron + "+3  " + copper + "+0.525  "},
        {"three decimals at most", {0.12345f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1.0f, name(0) + "+0.123  "},
        {"nothing changes: nothing shown", {}, 1.0f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GunpartsInfoNew::StatChangesText(c.values, c.difficulty, names), c.text) << c.what;
}

class MakingHelperTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
    MakingHelper& M() { return MakingHelper::Instance(); }
    GunpartsInfoNew& Part(int k) { return *M().gunpartsInfos[static_cast<size_t>(k)]; }
    // Moves a row's slider as a player does.
    void Choose(int part, int grade) { Part(part).value_changer->Set(static_cast<float>(grade)); }
    std::vector<int> Grades(int type) {
        std::vector<int> g;
        for (auto& row : *M().PartsDetailList[static_cast<size_t>(type)]) g.push_back(row->Grade());
        return g;
    }
    void OpenOrder(std::vector<float> requirement, int32_t focus,
                   std::vector<int32_t> parts = {0, 0, 0, 0, 0, 0}) {
        Order& o = MarketManager::Instance().currentOrder;
        o.requirement = std::move(requirement);
        o.currentFocus = focus;
        o.requirement_PartsNum = std::move(parts);
        o.orderQuantity = o.remainOrder = 80;
        o.open = true;
    }
    void GiveAllResearch() {
        ResearchHelper::Instance().gunResearchLevel.assign(ResearchHelper::NumberOfGunResearch, 10);
    }
};

// The tables come from the "GunParts" table, row by row in document order: spot checks at the ends.
TEST_F(MakingHelperTest, TheTablesHoldTheGunPartsRows) {
    const GunStats boltAction1 = {260, 250, 0, 0, 420, 20, 10, 0, 0, 1.5f, 0.75f, 1.5f};
    EXPECT_EQ(M().partsValue_New[0], boltAction1);
    EXPECT_FLOAT_EQ(M().partsValue_New[119][8], -1.9f);  // the mag coupler's third grade
    EXPECT_EQ(M().partsRequried[0], (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(M().partsRequried[119], (std::array<int32_t, 2>{7, 10}));
    for (int r = 0; r < MakingHelper::NumberOfNewParts; ++r)
        EXPECT_EQ(M().partsRequried[r][0], MakingHelper::PartTypeOf(r / 3)) << "row " << r;
}

// A new company has no part chosen: the floors, the summary of them, every type flagged in the
// drop-down (the extras in the lighter red) and every picture greyed out.
TEST_F(MakingHelperTest, ADesignWithNoPartShowsTheFloorsAndEightMarks) {
    const GunStats floors = {1, 1, 1, 1, 1, 1, 1, 1, 0.01f, 0.01f, 0.01f, 0.01f};
    EXPECT_EQ(M().totalGunInfo, floors);
    const auto& options = M().dropdown_parts->options;
    ASSERT_EQ(options.size(), 8u);
    EXPECT_EQ(options[0], "<color=#FF3634>Receiver (!)</color>");
    EXPECT_EQ(options[5], "<color=#FF3634>Grip (!)</color>");
    EXPECT_EQ(options[6], "<color=#FF6258>Muzzle (!)</color>");
    EXPECT_EQ(options[7], "<color=#FF6258>Accessory (!)</color>");
    for (int t = 0; t < MakingHelper::NumberOfPartsType; ++t) {
        EXPECT_NE(options[t].find(" (!)</color>"), std::string::npos) << t;
        EXPECT_FLOAT_EQ(M().makingShowImages[t]->color.a, 0.26f) << t;
        EXPECT_EQ(M().makingShowImages[t]->sprite,
                  "gunpiece_" + std::to_string(M().PartsDetailList[t]->front()->gunpartsNum));
    }
    const std::string d = "<#F5FF78>";
    EXPECT_EQ(M().totalGunInfo_Text->Text(),
              d + "Damage</color> 1   " + d + "Fire rate</color> 1   " + d + "Range</color> 1   \n" + d +
                  "Accuracy</color> 1   " + d + "Recoil</color> 1   \n" + d + "Aiming</color> 1   " + d +
                  "Hip fire</color> 1   \n" + d + "Magazine</color> 1   " + d + "Reload</color> 0.01   " + d +
                  "Weight</color> 0.01   \n" + d +
                  "Cost</color> ( <lowercase>Difficulty</lowercase> 100% )  <size=80%><sprite "
                  "index=3></size>0.01   "
                  "<size=80%><sprite index=2></size>0.01   \n" +
                  d + "Quality</color>  605");
    EXPECT_TRUE(M().noOrderNotice->ActiveSelf());
}

// One part per type: a grade above 0 resets the other rows of its type to their start grade, a move
// back to 0 leaves them, and rows of another type never change.
TEST_F(MakingHelperTest, ChoosingAGradeClearsTheOtherRowsOfItsType) {
    Choose(0, 1);
    Choose(6, 1);  // a barrel
    Choose(1, 2);
    EXPECT_EQ(Grades(0), (std::vector<int>{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(Part(6).Grade(), 1);
    Choose(0, 0);
    EXPECT_EQ(Grades(0), (std::vector<int>{0, 2, 0, 0, 0, 0}));
    Choose(1, 0);
    EXPECT_EQ(Grades(0), (std::vector<int>(6, 0)));

    // SMG receiver grade 1 and standard barrel grade 1, both of level 0, at difficulty 1.
    Choose(1, 1);
    GunStats sum{};
    for (int s = 0; s < NumberOfStat; ++s) sum[s] = M().partsValue_New[3][s] + M().partsValue_New[18][s];
    for (int s = 0; s < NumberOfStat; ++s)
        EXPECT_FLOAT_EQ(M().totalGunInfo[s], std::max(sum[s], s < 8 ? 1.0f : 0.01f)) << s;
    EXPECT_EQ(M().dropdown_parts->options[0], "Receiver");
    EXPECT_EQ(M().dropdown_parts->options[1], "Barrel");
    EXPECT_NE(M().dropdown_parts->options[2].find("(!)"), std::string::npos);
    EXPECT_NE(Part(1).result->Text().find("+650"), std::string::npos);  // SMG fire rate
}

// A grade the research does not reach yet stays chosen with its warning but adds nothing, and its
// type stays flagged; the design and the mark follow the research as soon as it is there.
TEST_F(MakingHelperTest, AGradeBeyondTheResearchAddsNothingAndWarns) {
    Choose(0, 3);  // the bolt-action's third grade needs receiver research level 5
    EXPECT_EQ(Part(0).Grade(), 3);
    EXPECT_FALSE(Part(0).RequiredCheck());
    EXPECT_EQ(Part(0).textWarning->Text(), "Receiver Tech Lv5 required");
    EXPECT_EQ(Part(0).NoticeRequired_AutoAlarm(), "Receiver Tech Lv5");
    EXPECT_FLOAT_EQ(M().totalGunInfo[0], 1.0f);
    EXPECT_FALSE(M().NullPartsShow(0));
    EXPECT_EQ(M().dropdown_parts->options[0], "<color=#FF3634>Receiver (!)</color>");

    ResearchHelper::Instance().gunResearchLevel[0] = 5;
    Part(0).SetWarning();
    M().GetGunInfo();
    EXPECT_EQ(Part(0).textWarning->Text(), "");
    EXPECT_FLOAT_EQ(M().totalGunInfo[0], M().partsValue_New[2][0]);
    EXPECT_EQ(M().dropdown_parts->options[0], "Receiver");
    EXPECT_FLOAT_EQ(M().makingShowImages[0]->color.r, 0.23f);
}

// The summary marks every stat the open order's requirement is not met on (maxima for recoil, reload
// and weight), ignores requirement entries of 0, names the focus, and tells the manufacture half.
TEST_F(MakingHelperTest, TheSummaryChecksTheOpenOrder) {
    Choose(1, 1);   // SMG receiver: damage 120, fire rate 650, recoil 300, hip fire 60
    Choose(6, 1);   // standard barrel: range 300, accuracy 15, recoil 20
    Choose(16, 1);  // box magazine
    struct Case {
        const char* what;
        std::vector<float> requirement;
        bool meets;
        std::vector<std::string> marked;
    };
    const Case cases[] = {
        {"nothing asked", std::vector<float>(10, 0.0f), true, {}},
        {"damage 141 asked", {141, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, {"Damage"}},
        {"damage met exactly, recoil at most 319", {140, 650, 0, 0, 319, 0, 0, 0, 0, 0}, false, {"Recoil"}},
        {"recoil at most 320 is met", {0, 0, 0, 0, 320, 0, 0, 0, 0, 0}, true, {}},
        {"the order's base lines and a weight allowance",
         {0, 0, 0, 0, 0, 0, 0, 10, 10, 1},
         false,
         {"Weight"}},
    };
    for (const Case& c : cases) {
        OpenOrder(c.requirement, 0);
        M().GetGunInfo();
        EXPECT_EQ(MakingUIHelper::Instance().requirement_Meet, c.meets) << c.what;
        const std::string& text = M().totalGunInfo_Text->Text();
        size_t marks = 0;
        for (size_t at = text.find("(!)"); at != std::string::npos; at = text.find("(!)", at + 1)) ++marks;
        EXPECT_EQ(marks, c.marked.size()) << c.what;
        for (const std::string& stat : c.marked)
            EXPECT_NE(text.find(stat + "</color> <#FF3B00>"), std::string::npos) << c.what << ": " << stat;
        EXPECT_NE(text.find("( <lowercase>Damage focus</lowercase> )"), std::string::npos) << c.what;
        EXPECT_FALSE(M().noOrderNotice->ActiveSelf()) << c.what;
    }
    MarketManager::Instance().currentOrder = MarketManager::Instance().InitOdrer;
    M().GetGunInfo();
    EXPECT_TRUE(MakingUIHelper::Instance().requirement_Meet);
    EXPECT_TRUE(M().noOrderNotice->ActiveSelf());
    EXPECT_EQ(M().totalGunInfo_Text->Text().find("focus"), std::string::npos);
}

// The automatic design takes the order's required grade of each main type, the first row of the free
// type and of the magazines, and leaves the extras empty; a required row outside its type's rows
// leaves that type empty. With no order it changes nothing.
TEST_F(MakingHelperTest, TheAutomaticDesignAnswersTheOrder) {
    GiveAllResearch();
    Choose(30, 2);  // a muzzle, cleared by the automatic design
    M().AutoWeaponMake();
    EXPECT_EQ(Part(30).Grade(), 2) << "no order open";

    // Receiver row 4 (SMG grade 2), barrel row 19 (standard grade 2), the butt free, magazine row 50,
    // optics row 0 (not an optics row), grip row 82 (standard grip grade 2).
    OpenOrder(std::vector<float>(10, 0.0f), 2, {4, 19, -1, 50, 0, 82});
    M().AutoWeaponMake();
    EXPECT_EQ(Grades(0), (std::vector<int>{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(Grades(1), (std::vector<int>{2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Grades(2), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Grades(3), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Grades(4), (std::vector<int>(6, 0)));
    EXPECT_EQ(Grades(5), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Grades(6), (std::vector<int>(4, 0)));
    EXPECT_EQ(Grades(7), (std::vector<int>(6, 0)));
    EXPECT_FALSE(M().NullPartsShow(4));
    EXPECT_TRUE(M().NullPartsShow(0));
}

// The drop-down shows one type's rows at a time, the list sized to them and back at its top; the
// picture takes each receiver's and barrel's own size and the chosen tint.
TEST_F(MakingHelperTest, TheRowsOfOneTypeAndThePicture) {
    const int sizes[] = {6, 6, 4, 5, 6, 3, 4, 6};
    for (int t = 0; t < MakingHelper::NumberOfPartsType; ++t) {
        M().DropDownChange_ButtonClick(t);
        EXPECT_EQ(M().dropdown_parts->Value(), t);
        EXPECT_FLOAT_EQ(M().gunpartsInfoParent->rect.size.y, 90.0f * sizes[t]) << t;
        for (auto& row : M().gunpartsInfos) EXPECT_EQ(row->row->ActiveSelf(), row->gunpartsType == t);
        EXPECT_FLOAT_EQ(M().partsScroll->VerticalPosition(), 0.0f);
    }
    M().DropDownUI_Init();
    EXPECT_EQ(M().dropdown_parts->Value(), 0);
    EXPECT_TRUE(Part(0).row->ActiveSelf());

    GiveAllResearch();
    const float k = MakingHelper::kPictureScale;
    struct Case {
        int part;
        int type;
        float w, h;
    };
    for (const Case& c : {Case{0, 0, 80, 40}, Case{1, 0, 70, 35}, Case{4, 0, 70, 35}, Case{5, 0, 80, 40},
                          Case{6, 1, 80, 27}, Case{7, 1, 66, 27}, Case{9, 1, 91, 27}}) {
        Choose(c.part, 1);
        const engine::Image& image = *M().makingShowImages[c.type];
        EXPECT_EQ(image.sprite, "gunpiece_" + std::to_string(c.part));
        EXPECT_FLOAT_EQ(image.node().rect.size.x, c.w * k) << c.part;
        EXPECT_FLOAT_EQ(image.node().rect.size.y, c.h * k) << c.part;
        EXPECT_EQ(image.color, (engine::Color{0.23f, 0.41f, 0.67f, 1.0f}));
    }
}

// With the shipped font, in both languages: every row's name, stat changes (each grade, at the
// highest gun-part difficulty) and warning fit the row, and the summary of a full design whose every
// stat misses the order fits its label.
TEST_F(MakingHelperTest, RowsAndSummaryFitTheirLabelsInBothLanguages) {
    engine::SetDefaultFontMetrics(
        std::make_shared<engine::sdl::TtfFontMetrics>(engine::sdl::testing::Fonts()));
    struct Restore {
        ~Restore() { engine::SetDefaultFontMetrics(nullptr); }
    } restore;
    Tap("/InGameCanvas/Body/BottomPanel/BottomBar/GunMakingButton");
    NewGameSetting::Instance().difficulty_GunPartsPrice = 2.857f;
    auto fits = [](const engine::Label* l) {
        const engine::Rect box = l->node().ScreenRect();
        EXPECT_LE(l->PreferredHeight(), box.h + 0.5f) << l->node().Path() << ": " << l->Text();
        if (!l->Style().wrap) {
            EXPECT_LE(l->PreferredWidth(), box.w + 0.5f) << l->node().Path() << ": " << l->Text();
        }
    };
    for (int language : {1, 0}) {
        SettingHelper::Instance().SetLanguage(language);
        for (int type = 0; type < MakingHelper::NumberOfPartsType; ++type) {
            M().DropDownChange_ButtonClick(type);
            RunFrames(1);
            for (auto& row : *M().PartsDetailList[static_cast<size_t>(type)]) {
                for (int grade = 1; grade <= 3; ++grade) {
                    row->value_changer->Set(static_cast<float>(grade));
                    fits(row->detailName);
                    fits(row->result);
                    fits(row->textWarning);
                }
            }
        }
        GiveAllResearch();
        for (auto* rows : M().PartsDetailList) rows->back()->value_changer->Set(3.0f);
        OpenOrder({9999, 9999, 9999, 9999, 0.5f, 9999, 9999, 9999, 0.005f, 0.005f}, 6);
        M().GetGunInfo();
        EXPECT_EQ(std::count(M().totalGunInfo_Text->Text().begin(), M().totalGunInfo_Text->Text().end(), '!'),
                  10);
        fits(M().totalGunInfo_Text);
        ResearchHelper::Instance().gunResearchLevel.assign(ResearchHelper::NumberOfGunResearch, 0);
        M().Text_Init_Sub();
    }
}

}  // namespace
}  // namespace gunworks::testing
