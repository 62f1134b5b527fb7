#include <gtest/gtest.h>

#include "engine/audio/ClipTable.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "game/ui/SettingHelper.h"
#include "game/ui/SoundHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

TEST(SettingHelperStart, StoredVolumesReachEverySliderAndTheMixer) {
    HeadlessGame h;
    h.settings.SetFloat("volumeBGM", 0.1f);
    h.settings.SetFloat("volumeSoundFx", 0.5f);
    h.Boot();
    h.RunSeconds(1.1f);
    SettingHelper& s = SettingHelper::Instance();
    // Stops here on a wrong count, since the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_EQ(s.slider_volumeBGM.size(), 2u);
    for (engine::Slider* slider : s.slider_volumeBGM) EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
    for (engine::Slider* slider : s.slider_volumeSoundFx) EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    // Volumes are linear and the mixer works in decibels, 20 * log10(v): 0.1 gives -20 and 0.5
    // gives about -6.0206.
    EXPECT_NEAR(h.sound.GroupVolumeDb(engine::VolumeGroup::Music), -20.0f, 1e-3f);
    EXPECT_NEAR(h.sound.GroupVolumeDb(engine::VolumeGroup::Effects), -6.0206f, 1e-3f);
    // A first run stores English.
    EXPECT_EQ(h.settings.GetInt("language", -1), 1);
    for (engine::Dropdown* d : s.dropdown_language) EXPECT_EQ(d->Value(), 1);
}

// A settings file written by hand or damaged: an interface size that is not one of the page's steps is
// 100 %, and the palette is on only for a stored 1.
TEST(SettingHelperStart, StoredInterfaceSizeAndPaletteFallBackWhenBad) {
    struct Case {
        const char* uiScale;  // stored as text when not a number
        int stored;
        int palette;
        int shownScale;
        bool shownPalette;
    } cases[] = {
        {nullptr, 130, 1, 130, true}, {nullptr, 95, 2, 100, false}, {nullptr, 500, -1, 100, false},
        {nullptr, 80, 0, 100, false}, {"big", 0, 1, 100, true},
    };
    for (const Case& c : cases) {
        HeadlessGame h;
        if (c.uiScale)
            h.settings.SetString("uiScale", c.uiScale);
        else
            h.settings.SetInt("uiScale", c.stored);
        h.settings.SetInt("safePalette", c.palette);
        h.Boot();
        h.RunSeconds(1.1f);
        SettingHelper& s = SettingHelper::Instance();
        EXPECT_EQ(s.uiScale, c.shownScale) << c.stored;
        EXPECT_EQ(h.settings.GetInt("uiScale", -1), c.shownScale) << c.stored;
        EXPECT_EQ(s.safePalette, c.shownPalette) << c.palette;
        for (engine::Label* l : s.text_uiScale) EXPECT_EQ(l->Text(), std::to_string(c.shownScale) + "%");
    }
}

using SettingHelperTest = GameFixture;

TEST_F(SettingHelperTest, CopiesOfAControlMoveTogetherAndAreStored) {
    FinishLoading();
    SettingHelper& s = SettingHelper::Instance();
    // The player moves the in-game menu's slider; the main menu's follows.
    s.slider_volumeBGM[0]->Set(0.25f);
    EXPECT_FLOAT_EQ(s.slider_volumeBGM[1]->Value(), 0.25f);
    EXPECT_FLOAT_EQ(g.settings.GetFloat("volumeBGM"), 0.25f);
    // Goes the other way, from the second copy to the first. Zero has no finite decibel value, so
    // the mixer must hold the exact silent constant.
    s.slider_volumeSoundFx[1]->Set(0.0f);
    EXPECT_FLOAT_EQ(s.slider_volumeSoundFx[0]->Value(), 0.0f);
    EXPECT_EQ(g.sound.GroupVolumeDb(engine::VolumeGroup::Effects), engine::kSilentDb);

    s.dropdown_language[1]->Set(0);
    EXPECT_EQ(g.settings.GetInt("language", -1), 0);
    EXPECT_EQ(s.dropdown_language[0]->Value(), 0);
    // The text is read again at once: the fixed labels are Korean now.
    EXPECT_EQ(Node("/MainMenuCanvas/BasePanel/ContinueButton/Label").Get<engine::Label>()->Text(),
              "이어하기");
}

using SoundHelperTest = GameFixture;

TEST_F(SoundHelperTest, OneShotsOverlapTheLoopPlaysOnceAndTheMusicRestarts) {
    SoundHelper& sound = SoundHelper::Instance();
    // Drops cues logged before this point, which would upset the count of three below.
    g.TakeCues();
    sound.PlayOnce(5, 1.0f);
    sound.PlayOnce(6, 0.4f);
    sound.PlayLoop(10);
    sound.PlayLoop(10);  // already looping: not restarted
    auto cues = g.TakeCues();
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[0].cue, 5);
    EXPECT_EQ(cues[1].cue, 6);
    EXPECT_FLOAT_EQ(cues[1].volume, 0.4f);
    EXPECT_EQ(cues[2].cue, 10);
    sound.LoopStop();
    // After a stop the same loop counts as new, so exactly one cue is logged.
    sound.PlayLoop(10);
    EXPECT_EQ(g.TakeCues().size(), 1u);

    sound.BGM_Init();
    sound.BGM_Mute();
    EXPECT_FALSE(sound.BGM_Playing());
    sound.BGM_Init();
    EXPECT_TRUE(sound.BGM_Playing());
    EXPECT_EQ(g.sound.PlayingCue(engine::AudioSource::Music), engine::ClipTable::kMusicCue);
    // Every clip of the table was found.
    EXPECT_TRUE(g.sound.IsLoaded(engine::ClipTable::kMusicCue));
    for (int cue = 0; cue <= 12; ++cue) EXPECT_TRUE(g.sound.IsLoaded(cue)) << cue;
}

}  // namespace
}  // namespace gunworks::testing
