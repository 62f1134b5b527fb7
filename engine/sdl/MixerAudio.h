#pragma once
#include <map>
#include <string>

#include "engine/audio/Audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine::sdl {

// The SDL_mixer back end. Music streams from its file (Mix_Music); one-shots overlap on a pool of
// channels; the loop source has a channel of its own. With no audio device it stays silent, keeps
// the state the game reads (volumes, what is meant to be playing) and never fails.
class MixerAudio final : public AudioBackend {
  public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool LoadClip(int cue, const std::string& path) override;
    void Play(AudioSource source, int cue, float volume, bool loop) override;
    void Stop(AudioSource source) override;
    bool IsPlaying(AudioSource source) const override;
    void SetGroupVolumeDb(VolumeGroup group, float decibels) override;
    float GroupVolumeDb(VolumeGroup group) const override;

    // False when no device could be opened (the game then runs silent).
    bool HasDevice() const { return device_; }

    // 0 dB -> 1, -80 dB and below -> 0 (silent), clamped to at most +0 dB.
    static float DbToGain(float decibels);

  private:
    struct Clip {
        std::string path;
        Mix_Music* music = nullptr;  // opened on first use as music
        Mix_Chunk* chunk = nullptr;  // decoded on first use as an effect or loop
    };
    Clip* FindClip(int cue);
    Mix_Chunk* Chunk(Clip& clip);
    void ApplyVolumes();

    bool device_ = false;
    std::map<int, Clip> clips_;
    float musicDb_ = 0.0f;
    float effectsDb_ = 0.0f;
    float musicVolume_ = 1.0f;
    float loopVolume_ = 1.0f;
    float channelVolume_[32] = {};
    // Without a device: what the game asked to repeat, so IsPlaying still answers sensibly.
    bool musicLooping_ = false;
    bool loopLooping_ = false;
};

}  // namespace engine::sdl
