#pragma once
#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// One call made to the headless back end.
struct AudioEvent {
    enum class Kind { Load, Play, Stop, GroupVolume };
    Kind kind = Kind::Play;
    AudioSource source = AudioSource::OneShot;
    int cue = -1;
    float volume = 1.0f;
    bool loop = false;
    VolumeGroup group = VolumeGroup::Music;
    float decibels = 0.0f;
    std::string path;  // Load only
};

// A back end with no sound device: it keeps what would be playing and records every call, so tests and
// scenarios can ask "was cue N played since the last check, and how loud".
//
// A clip plays for the length given by SetClipLength (0 by default: a one-shot is over at the next
// Advance). A looping source plays until stopped. A play is recorded even for a cue whose clip was
// never loaded: the record is of what the game asked for.
class HeadlessAudio final : public AudioBackend {
  public:
    // With `checkFiles`, LoadClip fails for a file that cannot be opened, as the real back end would.
    explicit HeadlessAudio(bool checkFiles = true) : checkFiles_(checkFiles) {}

    bool LoadClip(int cue, const std::string& path) override;
    void Play(AudioSource source, int cue, float volume, bool loop) override;
    void Stop(AudioSource source) override;
    bool IsPlaying(AudioSource source) const override;
    void SetGroupVolumeDb(VolumeGroup group, float decibels) override;
    float GroupVolumeDb(VolumeGroup group) const override { return groupDb_[static_cast<int>(group)]; }

    void SetClipLength(int cue, float seconds) { clipSeconds_[cue] = seconds; }
    // Runs the playback clock: sources that do not loop end when their clip is over.
    void Advance(float seconds);
    // The cue a music or loop source is playing, -1 for none.
    int PlayingCue(AudioSource source) const;
    bool IsLoaded(int cue) const { return loaded_.count(cue) != 0; }

    // Every call since the start (or the last Clear).
    const std::vector<AudioEvent>& Events() const { return events_; }
    // The calls since the last Check.
    std::span<const AudioEvent> SinceCheck() const {
        return std::span<const AudioEvent>(events_).subspan(checkMark_);
    }
    // The plays of a cue since the last Check, in order.
    std::vector<AudioEvent> PlaysSinceCheck(int cue) const;
    void Check() { checkMark_ = events_.size(); }
    void Clear() {
        events_.clear();
        checkMark_ = 0;
    }

  private:
    struct Voice {
        int cue = -1;
        bool loop = false;
        float remaining = 0.0f;
    };
    float ClipLength(int cue) const;

    bool checkFiles_;
    std::map<int, std::string> loaded_;
    std::map<int, float> clipSeconds_;
    std::array<Voice, 2> channels_{};  // music, loop
    std::vector<Voice> oneShots_;
    std::array<float, 2> groupDb_{0.0f, 0.0f};
    std::vector<AudioEvent> events_;
    size_t checkMark_ = 0;
};

}  // namespace engine
