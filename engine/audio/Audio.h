#pragma once
#include <memory>
#include <string>
#include <vector>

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

}  // namespace engine
