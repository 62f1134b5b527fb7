/*
 * Checks the mixer's gain curve on bare numbers, then drives a real MixerAudio through one life:
 * clips are loaded from generated WAV files, played by cue on the three sources, stopped, and the
 * group volumes read back. Loading must come before playing, since a cue is only a number until a
 * file has been loaded under it. Checks on one-shots that should sound run only with an audio
 * device; those on music and loop run either way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>

#include "engine/sdl/MixerAudio.h"
#include "tests/engine/sdl/SdlFixture.h"

namespace engine::sdl {
namespace {

// Writes a mono 16-bit WAV of a quiet tone.
void WriteWav(const std::string& path, float seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes plus two per sample. Two seconds make
    // 44100 samples, 88200 data bytes and a size of 88236.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The sign flips every 20 samples, so one wave takes 40 and the tone is a square wave of about
    // 551 Hz.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 20) % 2 ? 800 : -800));
}

// Gain is 10^(dB/20), so -20 gives 0.1. Above 0 dB it stays at 1, where 6 dB would otherwise
// nearly double it, and NaN gives silence.
TEST(MixerAudio, DecibelsBecomeMixerGain) {
    struct Case {
        float db, gain;
    } cases[] = {{0, 1},
                 {-6.0206f, 0.5f},
                 {-20, 0.1f},
                 {-80, 0},
                 {-200, 0},
                 {6, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (Case c : cases) EXPECT_NEAR(MixerAudio::DbToGain(c.db), c.gain, 1e-3f) << c.db;
}

TEST(MixerAudio, PlaysStopsAndKeepsVolumesOnTheDummyDevice) {
    testing::TempArt dir;
    std::string clip = dir.Dir() + "/click.wav", tune = dir.Dir() + "/tune.wav",
                junk = dir.Dir() + "/junk.wav";
    WriteWav(clip, 2.0f);
    WriteWav(tune, 2.0f);
    dir.Write("junk.wav", "not a sound at all");

    MixerAudio audio;
    EXPECT_FALSE(audio.LoadClip(1, dir.Dir() + "/missing.ogg"));
    EXPECT_FALSE(audio.LoadClip(2, junk));
    ASSERT_TRUE(audio.LoadClip(3, clip));
    ASSERT_TRUE(audio.LoadClip(4, tune));

    // An unknown cue or a cue whose file failed plays nothing and does not throw.
    audio.Play(AudioSource::OneShot, 1, 1.0f, false);
    audio.Play(AudioSource::OneShot, 99, 1.0f, false);
    EXPECT_FALSE(audio.IsPlaying(AudioSource::OneShot));

    audio.Play(AudioSource::Music, 4, 0.5f, true);
    audio.Play(AudioSource::Loop, 3, 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio.IsPlaying(AudioSource::Loop));
    if (audio.HasDevice()) {
        // Many overlapping one-shots: the pool gives way, never the loop channel.
        for (int i = 0; i < 40; ++i) audio.Play(AudioSource::OneShot, 3, 0.8f, false);
        EXPECT_TRUE(audio.IsPlaying(AudioSource::OneShot));
        EXPECT_TRUE(audio.IsPlaying(AudioSource::Loop));
        audio.Stop(AudioSource::OneShot);
        EXPECT_FALSE(audio.IsPlaying(AudioSource::OneShot));
    }
    audio.Stop(AudioSource::Loop);
    EXPECT_FALSE(audio.IsPlaying(AudioSource::Loop));
    EXPECT_TRUE(audio.IsPlaying(AudioSource::Music));
    audio.Stop(AudioSource::Music);
    EXPECT_FALSE(audio.IsPlaying(AudioSource::Music));

    audio.SetGroupVolumeDb(VolumeGroup::Music, -12.5f);
    // Volumes below the floor are stored as -80.
    audio.SetGroupVolumeDb(VolumeGroup::Effects, -500.0f);
    EXPECT_FLOAT_EQ(audio.GroupVolumeDb(VolumeGroup::Music), -12.5f);
    EXPECT_FLOAT_EQ(audio.GroupVolumeDb(VolumeGroup::Effects), -80.0f);
}

}  // namespace
}  // namespace engine::sdl
