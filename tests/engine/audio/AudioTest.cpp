/*
 * Exercises the audio layer without a sound device: the decibel conversion, the Audio front end
 * and the ClipTable parser. Audio passes its calls to a HeadlessAudio backend, which records plays
 * and volume changes as events. The tests act through the front end and then read the backend's
 * record, either whole or since the last Check(). Time passes in the backend only through
 * Advance(), so clip endings do not depend on the real clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudio.h"

using namespace engine;

TEST(Decibels, SliderToMixerAndBack) {
    struct Case {
        float volume;
        float decibels;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rule is 20 * log10(volume), held between -80 and 0 dB. 0.5 gives 20 * -0.30103 =
    // -6.0206, and 0.0001 gives 20 * -4 = -80, exactly the floor. 1e-9 would be -180 and is raised
    // to -80; zero, negative values and NaN, which have no usable logarithm, land there too.
    const Case cases[] = {
        {1.0f, 0.0f},   {0.1f, -20.0f},  {0.5f, -6.0206f}, {0.01f, -40.0f}, {0.0001f, -80.0f},
        {0.0f, -80.0f}, {-0.5f, -80.0f}, {nan, -80.0f},    {2.0f, 0.0f},    {1e-9f, -80.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(LinearToDecibels(c.volume), c.decibels, 1e-3f) << c.volume;
    // The round trip holds for volumes above the floor only; anything lower has already become -80
    // dB.
    for (float v : {1.0f, 0.5f, 0.1f, 0.01f}) EXPECT_NEAR(DecibelsToLinear(LinearToDecibels(v)), v, 1e-5f);
    // The floor reads back as exactly 0, not as 10^(-80/20) = 0.0001, so a slider at zero returns
    // to zero. At the other end 6 dB, about 2.0 as a factor, is held at 1.
    EXPECT_EQ(DecibelsToLinear(-80.0f), 0.0f);
    EXPECT_EQ(DecibelsToLinear(-200.0f), 0.0f);
    EXPECT_EQ(DecibelsToLinear(6.0f), 1.0f);
    EXPECT_EQ(DecibelsToLinear(nan), 0.0f);
}

TEST(Audio, RecordsCuesSinceLastCheck) {
    HeadlessAudio backend(false);
    Audio audio(backend);
    audio.PlayOnce(6);
    audio.PlayOnce(0, 0.75f);
    audio.PlayOnce(0, 0.75f);  // two in one frame both sound
    auto plays = backend.PlaysSinceCheck(0);
    // Asserted because plays[0] is read next.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.75f);
    EXPECT_EQ(plays[0].source, AudioSource::OneShot);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(backend.PlaysSinceCheck(6).size(), 1u);
    EXPECT_TRUE(backend.PlaysSinceCheck(5).empty());
    // Check() moves the starting point of the SinceCheck queries but erases nothing: Events()
    // below still counts all 4 plays, three from before the check and one after it.
    backend.Check();
    EXPECT_TRUE(backend.PlaysSinceCheck(6).empty());
    EXPECT_TRUE(backend.SinceCheck().empty());
    audio.PlayOnce(7, 3.0f);  // volume scales are clamped to 0..1
    EXPECT_FLOAT_EQ(backend.PlaysSinceCheck(7).at(0).volume, 1.0f);
    EXPECT_EQ(backend.Events().size(), 4u);
}

TEST(Audio, LoopDoesNotRestartAndMusicRestarts) {
    HeadlessAudio backend(false);
    Audio audio(backend);
    // Three calls start one loop. While it plays, a second call is ignored whether it names the
    // same cue or another, and cue 3 is dropped rather than queued.
    audio.PlayLoop(10);
    audio.PlayLoop(10);
    audio.PlayLoop(3);
    EXPECT_EQ(backend.PlaysSinceCheck(10).size(), 1u);
    EXPECT_TRUE(backend.PlaysSinceCheck(3).empty());
    EXPECT_TRUE(audio.LoopPlaying());
    backend.Advance(100.0f);  // a loop plays on
    EXPECT_TRUE(audio.LoopPlaying());
    // Only after a stop can PlayLoop start again. Cue 10 then has two plays, because no Check()
    // lies between them.
    audio.StopLoop();
    EXPECT_FALSE(audio.LoopPlaying());
    audio.PlayLoop(10);
    EXPECT_EQ(backend.PlaysSinceCheck(10).size(), 2u);
    EXPECT_TRUE(backend.PlaysSinceCheck(10)[1].loop);

    audio.PlayMusic(20);
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    audio.PlayMusic(20);
    EXPECT_EQ(backend.PlaysSinceCheck(20).size(), 2u);
    EXPECT_EQ(backend.PlayingCue(AudioSource::Music), 20);
    EXPECT_EQ(backend.PlaysSinceCheck(20)[1].source, AudioSource::Music);

    // One-shots end when their clip is over.
    backend.SetClipLength(4, 0.5f);
    audio.PlayOnce(4);
    // With a clip of 0.5 s, 0.25 s leaves the one-shot playing; another 0.3 s makes 0.55 s and
    // ends it.
    backend.Advance(0.25f);
    EXPECT_TRUE(backend.IsPlaying(AudioSource::OneShot));
    backend.Advance(0.3f);
    EXPECT_FALSE(backend.IsPlaying(AudioSource::OneShot));
}

TEST(Audio, GroupVolumes) {
    HeadlessAudio backend(false);
    Audio audio(backend);
    EXPECT_EQ(audio.GroupVolumeDb(VolumeGroup::Music), 0.0f);  // first run: full volume
    audio.SetGroupVolume(VolumeGroup::Music, 0.1f);
    audio.SetGroupVolume(VolumeGroup::Effects, 0.0f);
    EXPECT_NEAR(audio.GroupVolumeDb(VolumeGroup::Music), -20.0f, 1e-4f);
    // A volume of 0 is stored as the finite kSilentDb, not as the minus infinity that the
    // logarithm would give.
    EXPECT_EQ(audio.GroupVolumeDb(VolumeGroup::Effects), kSilentDb);
    EXPECT_NEAR(audio.GroupVolume(VolumeGroup::Music), 0.1f, 1e-6f);
    // NaN is turned into silence on the decibel path as well, so it never stays in a group's
    // volume.
    audio.SetGroupVolumeDb(VolumeGroup::Music, std::nanf(""));
    EXPECT_EQ(audio.GroupVolumeDb(VolumeGroup::Music), kSilentDb);
    ASSERT_FALSE(backend.SinceCheck().empty());
    const AudioEvent& last = backend.SinceCheck().back();
    // Volume changes go into the same record as plays. The last one set was Music, so that is the
    // group named here.
    EXPECT_EQ(last.kind, AudioEvent::Kind::GroupVolume);
    EXPECT_EQ(last.group, VolumeGroup::Music);
    // The loop source has no volume group of its own: it follows the effects slider.
    EXPECT_EQ(GroupOf(AudioSource::Loop), VolumeGroup::Effects);
    EXPECT_EQ(GroupOf(AudioSource::Music), VolumeGroup::Music);
}

TEST(Audio, ExposedParametersSetTheirGroupInDecibels) {
    HeadlessAudio backend(false);
    Audio audio(backend);
    // Until a name is exposed, reading it yields no value and setting it returns false, which lets
    // a caller notice a misspelt name.
    EXPECT_FALSE(audio.GetFloat("volumeBGM"));
    EXPECT_FALSE(audio.SetFloat("volumeBGM", -6.0f));  // not exposed: nothing changes
    EXPECT_EQ(audio.GroupVolumeDb(VolumeGroup::Music), 0.0f);
    audio.ExposeParameter("volumeBGM", VolumeGroup::Music);
    audio.ExposeParameter("volumeSoundFx", VolumeGroup::Effects);
    EXPECT_TRUE(audio.SetFloat("volumeBGM", -12.5f));
    EXPECT_TRUE(audio.SetFloat("volumeSoundFx", -500.0f));
    EXPECT_FLOAT_EQ(*audio.GetFloat("volumeBGM"), -12.5f);
    EXPECT_FLOAT_EQ(audio.GroupVolumeDb(VolumeGroup::Music), -12.5f);
    EXPECT_EQ(*audio.GetFloat("volumeSoundFx"), kSilentDb);
    // -inf, what 20 log10(0) gives, is silence too.
    audio.SetFloat("volumeBGM", -std::numeric_limits<float>::infinity());
    EXPECT_EQ(*audio.GetFloat("volumeBGM"), kSilentDb);
}

TEST(ClipTable, ParsesAndReportsTheLine) {
    // The sample mixes what the format allows: comments, blank lines, leading blanks, a tab as
    // separator and a Windows line ending. Blanks at the end are trimmed, but the one inside "end
    // loop.ogg" belongs to the name. Relative paths are joined to /data, while /abs/win.wav stays
    // as it is.
    ClipTable table = ClipTable::Parse(
        "# cues\n4 sounds/click.wav\n\n  10\tsounds/end loop.ogg  \r\n12 /abs/win.wav\n"
        "music theme.ogg\n",
        "sounds.txt", "/data");
    EXPECT_EQ(table.Size(), 4u);
    EXPECT_EQ(table.Path(ClipTable::kMusicCue), "/data/theme.ogg");
    EXPECT_EQ(table.Path(4), "/data/sounds/click.wav");
    EXPECT_EQ(table.Path(10), "/data/sounds/end loop.ogg");
    EXPECT_EQ(table.Path(12), "/abs/win.wav");
    // A cue that is not in the table gives an empty path, not an exception.
    EXPECT_EQ(table.Path(5), "");

    struct Bad {
        const char* text;
        const char* where;
    };
    const Bad bad[] = {
        {"x.wav\n", "sounds.txt:2:"},
        {"4\n", "sounds.txt:2:"},
        {"4x.wav\n", "sounds.txt:2:"},
        {"-1 a.wav\n", "sounds.txt:2:"},
        {"4 a.wav\n4 b.wav\n", "sounds.txt:3:"},
        {"99999999999 a.wav\n", "sounds.txt:2:"},
        {"1000 a.wav\n", "sounds.txt:2:"},
        {"musicx a.wav\n", "sounds.txt:2:"},
        {"music a.wav\nmusic b.wav\n", "sounds.txt:3:"},
    };
    for (const Bad& b : bad) {
        try {
            ClipTable::Parse(std::string("# header\n") + b.text, "sounds.txt");
            // Reached only if Parse did not throw. ADD_FAILURE does not end the test, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted: " << b.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(b.where, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(ClipTable::LoadFile("/nonexistent/sounds.txt"), std::runtime_error);
}

TEST(Audio, LoadClipsReportsUnreadableFiles) {
    std::string path = ::testing::TempDir() + "/gunworks_clip.wav";
    std::ofstream(path) << "RIFF";
    ClipTable table;
    table.Set(4, path);
    table.Set(5, path + ".missing");
    HeadlessAudio backend;
    Audio audio(backend);
    // One unreadable clip does not stop the others: its cue is returned and cue 4 is loaded. A
    // missing table, by contrast, throws.
    EXPECT_EQ(audio.LoadClips(table), (std::vector<int>{5}));
    EXPECT_TRUE(backend.IsLoaded(4));
    EXPECT_FALSE(backend.IsLoaded(5));
    std::remove(path.c_str());
}
