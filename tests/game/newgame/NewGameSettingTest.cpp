/*
 * Checks the new-game page at two levels. The first three tests call static functions of
 * NewGameSetting directly: the filter for typed names, the step from slider position to cost
 * multiplier, and the sum that gives the difficulty percentage. The remaining tests build a Panel,
 * which boots a headless game, and drive its real widgets, reading back sliders, labels and the
 * managers that a started game changes. The multipliers proved in the static tests explain the
 * percentages and difficulty values expected later.
 */
#include <gtest/gtest.h>

#include "game/newgame/NewGameSetting.h"

// Clock.h before Format.h: Format.h declares a function LocalDateTime that hides Clock.h's struct.
#include "engine/core/Clock.h"
#include "engine/format/Format.h"
#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/Toggle.h"
#include "engine/world/World.h"
#include "game/ledger/PlayerHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks {
namespace {

// A result of 0 refuses the character; otherwise it comes back unchanged. A space is refused first
// in the name, straight after another space, and at index 19, where a letter is still accepted.
TEST(NewGameSettingTest, NameValidator) {
    struct Case {
        const char* text;
        // Counted in characters, not UTF-8 bytes: the Korean syllable takes three bytes, yet the
        // position after it and a space is 2.
        size_t index;
        char32_t c;
        char32_t result;
    } cases[] = {
        {"", 0, U' ', 0},
        {"A", 1, U' ', U' '},
        {"A ", 2, U' ', 0},
        {"A B", 3, U'C', U'C'},
        {"A ", 2, U'B', U'B'},
        {"", 0, U'가', U'가'},
        {"가 ", 2, U' ', 0},
        {"가나", 2, U' ', U' '},
        {"ABCDEFGHIJKLMNOPQRS", 19, U' ', 0},
        {"ABCDEFGHIJKLMNOPQRS", 19, U'T', U'T'},
        {"AB", 1, U' ', U' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewGameSetting::MyValidate(c.text, c.c, c.index), c.result) << c.text << " @" << c.index;
}

// The scale is linear on either side of the middle but with different slopes: 0.5 to 1 below it, 1
// to 3 above. On 1..15 the middle is 8, so 6 gives 1 - 0.5 * 2/7 = 1 - 1/7, and 11 gives 1 + 2 *
// 3/7 = 1 + 6/7.
TEST(NewGameSettingTest, SliderMultipliers) {
    struct Case {
        float value;
        float multiplier;
    } cases[] = {{1, 0.5f},
                 {8, 1.0f},
                 {15, 3.0f},
                 {6, 1.0f - 1.0f / 7.0f},
                 {11, 1.0f + 6.0f / 7.0f},
                 {13, 1.0f + 10.0f / 7.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NewGameSetting::SlideValueModify(c.value, 1.0f, 15.0f), c.multiplier) << c.value;
    EXPECT_EQ(NewGameSetting::GetMedium(1.0f, 15.0f), 8.0f);
    // The building and gun part sliders: -71..89, middle 9, the presets' positions close to it.
    struct Fine {
        float value;
        float multiplier;
    } fine[] = {{-71, 0.5f}, {9, 1.0f}, {89, 3.0f}, {6, 1.0f - 3.0f / 160.0f}, {11, 1.05f}, {13, 1.1f}};
    for (const Fine& c : fine)
        EXPECT_FLOAT_EQ(NewGameSetting::SlideValueModify(c.value, -71.0f, 89.0f), c.multiplier) << c.value;
    // An odd-sum range truncates its middle: 0..3 has its multiplier 1 at 1.
    EXPECT_EQ(NewGameSetting::SlideValueModify(1.0f, 0.0f, 3.0f), 1.0f);
    // With the middle at 1 the upper half is two steps long, and its end still reaches 3: 1 + 2 *
    // 2/2.
    EXPECT_EQ(NewGameSetting::SlideValueModify(3.0f, 0.0f, 3.0f), 3.0f);
}

// From the 100 of the first row, halving the building multiplier takes off 25, a fourth rival adds
// 25, and a large map adds 12.5 (87.5 with two rivals). The fourth row would come to 100 - 100 -
// 50 + 12.5 = -37.5, so it shows the lower limit of 1.
TEST(NewGameSettingTest, TotalDifficulty) {
    struct Case {
        float b, r, g, p, map, rivals;
        float total;
        const char* shown;
    } cases[] = {
        {1, 1, 1, 1, 1, 3, 100.0f, "100"}, {0.5f, 1, 1, 1, 1, 3, 75.0f, "75"},
        {3, 3, 3, 3, 0, 5, 537.5f, "538"}, {0.5f, 0.5f, 0.5f, 0.5f, 2, 1, 1.0f, "1"},
        {1, 1, 1, 1, 2, 2, 87.5f, "88"},   {1, 1, 1, 1, 1, 4, 125.0f, "125"},
    };
    for (const Case& c : cases) {
        const float t = NewGameSetting::GetTotalDifficulty(c.b, c.r, c.g, c.p, c.map, c.rivals);
        // Exact comparison works because these inputs and totals are all exact binary fractions.
        EXPECT_EQ(t, c.total);
        EXPECT_EQ(engine::FormatFixed(t, 0), c.shown);
    }
}

// The new-game page of a booted game, past the loading screen.
struct Panel {
    // Must stay declared before ngs: members are initialised in declaration order, and the
    // initialiser of ngs boots this game.
    testing::HeadlessGame g;
    NewGameSetting& ngs;
    engine::Slider* sliders[4];
    engine::Toggle* toggles[4];
    // The comma operator runs boot, then loading, then the lookup, so the reference is bound to
    // the manager of the game just started.
    Panel() : ngs((g.Boot(), g.RunSeconds(1.1f), NewGameSetting::Instance())) {
        sliders[0] = ngs.buildcost_slider;
        sliders[1] = ngs.researchcost_slider;
        sliders[2] = ngs.gunpartscost_slider;
        sliders[3] = ngs.rivalpower_slider;
        for (int i = 0; i < 4; ++i) toggles[i] = ngs.difficultyToggles[i];
    }
};

TEST(NewGameSettingTest, PresetsSetTheSliders) {
    Panel p;
    struct Case {
        int preset;
        float rivals;
        // A slider position, not a multiplier. Position 13 is 1 + 2 * 4/80 = 110% on the fine
        // sliders but 1 + 2 * 5/7 = 243% on the 1..15 ones.
        float cost;
        // Building and gun parts, research and rival power.
        const char* fineShown;
        const char* shown;
    } cases[] = {{0, 2, 6, "98%", "86%"}, {2, 4, 11, "105%", "186%"}, {3, 5, 13, "110%", "243%"},
                 {1, 3, 8, "100%", "100%"}};
    // Preset 1 comes last on purpose of order: the checks after the loop rely on its middle
    // positions and three rivals.
    for (const Case& c : cases) {
        p.toggles[c.preset]->Set(true);
        for (int i = 0; i < 4; ++i) {
            // The middle of the building and gun part sliders is 9.
            const bool fine = i == 0 || i == 2;
            EXPECT_EQ(p.sliders[i]->Value(), fine && c.preset == 1 ? 9.0f : c.cost) << c.preset;
            // Selecting one preset must also switch the other three off.
            EXPECT_EQ(p.toggles[i]->IsOn(), i == c.preset) << c.preset;
        }
        // No frame runs after the toggle is set, so the labels have to be rewritten within that
        // call.
        EXPECT_EQ(p.ngs.buildcost_show->Text(), c.fineShown) << c.preset;
        EXPECT_EQ(p.ngs.gunpartscost_show->Text(), c.fineShown) << c.preset;
        EXPECT_EQ(p.ngs.researchcost_show->Text(), c.shown) << c.preset;
        EXPECT_EQ(p.ngs.rivalpower_show->Text(), c.shown) << c.preset;
        EXPECT_EQ(p.ngs.numberofrivals_slider->Value(), c.rivals);
    }
    // Switching off the only selected preset switches it back on.
    p.toggles[1]->Set(false);
    EXPECT_TRUE(p.toggles[1]->IsOn());
    // Middles and a medium map: 100%.
    p.ngs.mapsize_slider->Set(1.0f);
    EXPECT_EQ(p.ngs.GetTotalDifficulty(), 100.0f);
    // The lowest position halves the building multiplier alone, which takes the total from 100 to
    // 75.
    p.sliders[0]->Set(-71.0f);
    EXPECT_EQ(p.ngs.buildcost_show->Text(), "50%");
    EXPECT_EQ(p.ngs.difficulty_show->Text(), " Difficulty : 75%");
}

// Size indices 0, 1 and 2 give widths 25, 50 and 75. A seed text that is not wholly a number, and
// the number 0, both start the game with seed 12345.
TEST(NewGameSettingTest, GameStartMapsSizeAndSeed) {
    struct Case {
        int sizeIndex;
        const char* seedText;
        int size;
        int seed;
    } cases[] = {{0, "123", 25, 123},
                 {1, "-7", 50, -7},
                 {2, "2147483647", 75, 2147483647},
                 {1, "12x", 50, 12345},
                 {0, "0", 25, 12345}};
    for (const Case& c : cases) {
        // A fresh game per case, since the check that no map exists yet would fail after an
        // earlier start.
        Panel p;
        RandomGeneration& gen = RandomGeneration::Instance();
        ButtonHelper::Instance().NewGamePanelShow(true);
        p.toggles[3]->Set(true);
        p.ngs.mapsize_slider->Set(c.sizeIndex);
        p.ngs.seed_input->Set(c.seedText);
        // An empty name starts nothing.
        p.ngs.corporationName_Input->Set("");
        p.ngs.GameStart(true);
        EXPECT_FALSE(gen.buildingMap.has_value());
        EXPECT_TRUE(ButtonHelper::Instance().MainMenuCanvas->ActiveSelf());
        p.ngs.corporationName_Input->Set("Acme");
        // Any amount other than the support fund will do; it lets the check below tell a real
        // reset from untouched money.
        PlayerHelper::Instance().SetMoney(5.0f);
        p.ngs.GameStart(true);
        // The reset ran (money back to the support fund), the map was made, the game goes on.
        EXPECT_EQ(PlayerHelper::Instance().Money(), PlayerHelper::SupportFund);
        EXPECT_EQ(PlayerHelper::Instance().nameString, "Acme");
        EXPECT_TRUE(ButtonHelper::Instance().InGameCanvas->ActiveSelf());
        EXPECT_FALSE(ButtonHelper::Instance().MainMenuCanvas->ActiveSelf());
        EXPECT_EQ(gen.width, c.size) << c.seedText;
        EXPECT_EQ(gen.seed, c.seed) << c.seedText;
        // Preset 3 put this slider at 13, and the multiplier has to outlive the panel's reset to
        // preset 1.
        EXPECT_FLOAT_EQ(p.ngs.difficulty_BuildingPrice, 1.1f);
        EXPECT_FLOAT_EQ(p.ngs.difficulty_RivalPower, 1.0f + 10.0f / 7.0f);
        // The last argument is preset 3's five rivals, so the total must come from the choices
        // made before the reset.
        EXPECT_EQ(p.ngs.totalDifficulty,
                  NewGameSetting::GetTotalDifficulty(
                      p.ngs.difficulty_BuildingPrice, p.ngs.difficulty_ResearchPrice,
                      p.ngs.difficulty_GunPartsPrice, p.ngs.difficulty_RivalPower, c.sizeIndex, 5));
        // The panel is reset for next time: preset 1 and a medium map.
        EXPECT_TRUE(p.toggles[1]->IsOn());
        EXPECT_EQ(p.ngs.mapsize_slider->Value(), 1.0f);
    }
}

// A text that does not fit a 32-bit integer is replaced by the clock's value, here -5. That covers
// empty text, letters, a fraction and 99999999999, which is too large.
TEST(NewGameSettingTest, SeedInputEndReplacesANonNumber) {
    Panel p;
    engine::FixedStepClock clock(1.0f / 60.0f, int64_t{-5});
    p.ngs.clock = &clock;
    engine::TextInput& seed = *p.ngs.seed_input;
    for (const char* text : {"", "abc", "99999999999", "1.5"}) {
        seed.Set(text);
        p.ngs.SeedInputEnd();
        EXPECT_EQ(seed.Text(), "-5") << text;
    }
    // The lowest 32-bit value is still a valid seed and must stay as typed.
    seed.Set("-2147483648");
    p.ngs.SeedInputEnd();
    EXPECT_EQ(seed.Text(), "-2147483648");
}

}  // namespace
}  // namespace gunworks
