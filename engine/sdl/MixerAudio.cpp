/*
 * Plays music, one looping sound and overlapping one-shots through SDL_mixer. LoadClip registers a
 * path under a cue number after a quick format check, and Play opens or decodes the clip when it
 * is first needed. What is heard is the source's own volume times the gain of its group,
 * recomputed by ApplyVolumes whenever either side changes. Calls that need the mixer are guarded
 * by `device_`, so without a device the volumes and looping flags are still tracked.
 */
#include "engine/sdl/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
constexpr int kLoopChannel = 0;    // reserved: Mix_PlayChannel(-1) never picks it
constexpr int kChannelCount = 16;  // the loop and 15 overlapping one-shots
// `channelVolume_` has 32 entries and is indexed by channel number.
static_assert(kChannelCount <= 32);

// Maps gain 0..1 to SDL_mixer's 0..128, so 0.5 gives 64. The lower clamp matters because a
// negative volume asks SDL_mixer for the current value instead of setting one.
int MixVolume(float gain) {
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
float Clamp01(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN -> 0
}  // namespace

// Each 20 dB is a factor of ten: -20 gives 0.1 and -40 gives 0.01. The negated test also sends NaN
// to silence.
float MixerAudio::DbToGain(float decibels) {
    if (!(decibels > -80.0f)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, 0.0f) / 20.0f);
}

// `device_` becomes true after both the SDL subsystem and the mixer have opened. A failure at the
// second step undoes the first, so the destructor has nothing to close in that case.
MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("no audio (%s); the game runs silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_Log("no audio device (%s); the game runs silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device_ = true;
    Mix_AllocateChannels(kChannelCount);
    // Keeps channel 0 out of the automatic choice, so a one-shot cannot land on the loop's
    // channel.
    Mix_ReserveChannels(1);
    ApplyVolumes();
}

// Order matters: playback stops first, then clips are freed, and the mixer closes last because
// freeing needs it still open.
MixerAudio::~MixerAudio() {
    if (device_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [cue, clip] : clips_) {
        if (clip.music) Mix_FreeMusic(clip.music);
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    }
    if (device_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Registers or replaces the clip for a cue, with or without a device. A file that fails the check
// leaves an earlier clip for the same cue in place.
bool MixerAudio::LoadClip(int cue, const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        SDL_Log("sound clip %s cannot be read", path.c_str());
        return false;
    }
    // Check the format without decoding the whole file; decoding happens on first play.
    char magic[4] = {};
    size_t got = SDL_RWread(rw, magic, 1, 4);
    SDL_RWclose(rw);
    bool ogg = got == 4 && std::equal(magic, magic + 4, "OggS");
    bool wav = got == 4 && std::equal(magic, magic + 4, "RIFF");
    if (!ogg && !wav) {
        SDL_Log("sound clip %s is neither WAV nor OGG", path.c_str());
        return false;
    }
    Clip& clip = clips_[cue];
    // Frees whatever the old file had opened; the assignment below then nulls both handles, so the
    // next Play loads from the new path.
    if (clip.music) Mix_FreeMusic(clip.music);
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clip = Clip{path};
    return true;
}

MixerAudio::Clip* MixerAudio::FindClip(int cue) {
    auto it = clips_.find(cue);
    return it == clips_.end() ? nullptr : &it->second;
}

// Returns null without a device, which is how the loop and one-shot paths of Play end early when
// running silent.
Mix_Chunk* MixerAudio::Chunk(Clip& clip) {
    if (!clip.chunk && device_) {
        clip.chunk = Mix_LoadWAV(clip.path.c_str());
        if (!clip.chunk) {
            SDL_Log("sound clip %s cannot be decoded: %s", clip.path.c_str(), Mix_GetError());
            clip.path.clear();  // do not retry every play
        }
    }
    return clip.chunk;
}

void MixerAudio::Play(AudioSource source, int cue, float volume, bool loop) {
    volume = Clamp01(volume);
    Clip* clip = FindClip(cue);
    switch (source) {
        case AudioSource::Music:
            Stop(AudioSource::Music);
            musicVolume_ = volume;
            // Recorded before the device check because IsPlaying answers from this flag when there
            // is no device. An unknown cue or a non-repeating play counts as not playing there.
            musicLooping_ = clip && loop;
            if (!device_ || !clip || clip->path.empty()) return;
            if (!clip->music) clip->music = Mix_LoadMUS(clip->path.c_str());
            if (!clip->music) {
                SDL_Log("music %s cannot be opened: %s", clip->path.c_str(), Mix_GetError());
                return;
            }
            // Set before starting, so the first samples already have the right level.
            ApplyVolumes();
            Mix_PlayMusic(clip->music, loop ? -1 : 0);
            return;
        case AudioSource::Loop:
            Stop(AudioSource::Loop);
            loopVolume_ = volume;
            loopLooping_ = clip && loop;
            if (!clip || !Chunk(*clip)) return;
            channelVolume_[kLoopChannel] = volume;
            ApplyVolumes();
            Mix_PlayChannel(kLoopChannel, clip->chunk, loop ? -1 : 0);
            return;
        case AudioSource::OneShot: {
            if (!clip || !Chunk(*clip)) return;
            // Every free channel busy: the oldest one-shot gives way, as a phone's sound pool does.
            int channel = Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
            if (channel < 0) {
                int oldest = Mix_GroupOldest(-1);
                if (oldest > kLoopChannel) {
                    Mix_HaltChannel(oldest);
                    channel = Mix_PlayChannel(oldest, clip->chunk, loop ? -1 : 0);
                }
            }
            if (channel > kLoopChannel && channel < kChannelCount) {
                // The volume is kept without the group gain, so a later change of the effects
                // group can rescale a sound that is already playing. A volume of 0.5 at -20 dB
                // becomes 0.5 * 0.1 * 128, which rounds to 6.
                channelVolume_[channel] = volume;
                Mix_Volume(channel, MixVolume(volume * DbToGain(effectsDb_)));
            }
            return;
        }
    }
}

// The looping flags are cleared even without a device, so IsPlaying agrees with the last request.
void MixerAudio::Stop(AudioSource source) {
    switch (source) {
        case AudioSource::Music:
            musicLooping_ = false;
            if (device_) Mix_HaltMusic();
            return;
        case AudioSource::Loop:
            loopLooping_ = false;
            if (device_) Mix_HaltChannel(kLoopChannel);
            return;
        case AudioSource::OneShot:
            if (device_)
                for (int c = kLoopChannel + 1; c < kChannelCount; ++c) Mix_HaltChannel(c);
            return;
    }
}

bool MixerAudio::IsPlaying(AudioSource source) const {
    if (!device_) {
        if (source == AudioSource::Music) return musicLooping_;
        if (source == AudioSource::Loop) return loopLooping_;
        return false;
    }
    switch (source) {
        case AudioSource::Music:
            return Mix_PlayingMusic() != 0;
        case AudioSource::Loop:
            return Mix_Playing(kLoopChannel) != 0;
        case AudioSource::OneShot:
            for (int c = kLoopChannel + 1; c < kChannelCount; ++c)
                if (Mix_Playing(c)) return true;
            return false;
    }
    return false;
}

void MixerAudio::SetGroupVolumeDb(VolumeGroup group, float decibels) {
    // Must come before the clamp, which would let NaN through. NaN therefore means full volume
    // here, unlike in DbToGain.
    if (std::isnan(decibels)) decibels = 0.0f;
    decibels = std::clamp(decibels, -80.0f, 0.0f);
    (group == VolumeGroup::Music ? musicDb_ : effectsDb_) = decibels;
    ApplyVolumes();
}

float MixerAudio::GroupVolumeDb(VolumeGroup group) const {
    return group == VolumeGroup::Music ? musicDb_ : effectsDb_;
}

// Pushes every stored volume to the mixer again. The loop channel is scaled by the effects gain,
// as one-shots are; music has a gain of its own.
void MixerAudio::ApplyVolumes() {
    if (!device_) return;
    Mix_VolumeMusic(MixVolume(musicVolume_ * DbToGain(musicDb_)));
    float effects = DbToGain(effectsDb_);
    channelVolume_[kLoopChannel] = loopVolume_;
    for (int c = 0; c < kChannelCount; ++c) Mix_Volume(c, MixVolume(channelVolume_[c] * effects));
}

}  // namespace engine::sdl
