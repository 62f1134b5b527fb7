#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipTable.h"

namespace engine {

// The three sources the game plays through.
enum class AudioSource { Music, OneShot, Loop };
// The two mixer volume groups, set in decibels (0 dB full, -80 dB silent).
enum class VolumeGroup { Music, Effects };

// A sound back end. The SDL_mixer one plays for real; the headless one records every call.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Loads the clip of a cue number from a file (WAV or OGG). Returns false when the file cannot be read.
    virtual bool LoadClip(int cue, const std::string& path) = 0;
    // Music and loop sources play one clip at a time, repeating; a one-shot overlaps earlier ones.
    virtual void Play(AudioSource source, int cue, float volume, bool loop) = 0;
    virtual void Stop(AudioSource source) = 0;
    virtual bool IsPlaying(AudioSource source) const = 0;
    virtual void SetGroupVolumeDb(VolumeGroup group, float decibels) = 0;
    virtual float GroupVolumeDb(VolumeGroup group) const = 0;
};

// Mixer decibels from a volume slider. 20 log10(v): 1 gives 0 dB, 0.1 gives -20 dB. Volumes of
// 0.0001 and less, 0 and anything not a number give the floor, -80 dB, which the mixer plays as silence.
inline constexpr float kSilentDb = -80.0f;
float LinearToDecibels(float volume);
// Back from decibels to a slider value in [0, 1]; the floor and below give 0.
float DecibelsToLinear(float decibels);

// Which mixer group a source feeds.
constexpr VolumeGroup GroupOf(AudioSource source) {
    return source == AudioSource::Music ? VolumeGroup::Music : VolumeGroup::Effects;
}

// The game's sound player over a back end: music, overlapping one-shots and one looping effect, each
// playing a clip by cue number.
class Audio {
  public:
    explicit Audio(AudioBackend& backend) : backend_(&backend) {}

    AudioBackend& Backend() const { return *backend_; }
    // Loads every clip of the table. Returns the cues whose file could not be read; those play nothing.
    std::vector<int> LoadClips(const ClipTable& table);

    // Starts the music from its beginning (restarting it if it plays).
    void PlayMusic(int cue, float volume = 1.0f, bool loop = true);
    void StopMusic() { backend_->Stop(AudioSource::Music); }
    bool MusicPlaying() const { return backend_->IsPlaying(AudioSource::Music); }
    // One-shot effect at a volume scale of 0..1; several may sound at once.
    void PlayOnce(int cue, float volume = 1.0f);
    // Starts the looping effect unless it already plays (then nothing changes).
    void PlayLoop(int cue, float volume = 1.0f);
    void StopLoop() { backend_->Stop(AudioSource::Loop); }
    bool LoopPlaying() const { return backend_->IsPlaying(AudioSource::Loop); }

    // Mixer group volumes, in decibels or as a slider value.
    void SetGroupVolumeDb(VolumeGroup group, float decibels);
    float GroupVolumeDb(VolumeGroup group) const { return backend_->GroupVolumeDb(group); }
    void SetGroupVolume(VolumeGroup group, float volume) {
        SetGroupVolumeDb(group, LinearToDecibels(volume));
    }
    float GroupVolume(VolumeGroup group) const { return DecibelsToLinear(GroupVolumeDb(group)); }

    // Named mixer parameters, each the decibel volume of one group, so a game sets its volumes by
    // the names it stores them under. Exposing a name again points it at the new group.
    void ExposeParameter(std::string name, VolumeGroup group) { exposed_[std::move(name)] = group; }
    // False for a name that is not exposed (nothing changes). Decibels are clamped to [-80, 0];
    // anything not a number is silence.
    bool SetFloat(std::string_view name, float decibels);
    // The parameter's decibels, or nothing for a name that is not exposed.
    std::optional<float> GetFloat(std::string_view name) const;

  private:
    AudioBackend* backend_;
    std::map<std::string, VolumeGroup, std::less<>> exposed_;
};

}  // namespace engine
