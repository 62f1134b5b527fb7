#pragma once
#include <filesystem>
#include <vector>

#include "engine/audio/ClipTable.h"

namespace engine {
class Audio;
class Console;
}  // namespace engine

namespace gunworks {

// The game's sounds: the music, one-shot effects by cue number and one looping effect.
class SoundHelper {
  public:
    static SoundHelper& Instance();

    explicit SoundHelper(engine::Audio& audio) : audio_(audio) {}

    // Reads the clip table and loads every clip. Returns the cues whose file could not be read
    // (they play nothing); a malformed table throws, naming the file and line.
    std::vector<int> LoadClips(const std::filesystem::path& clipTable);
    void Bind(engine::Console& console);

    // Starts the music from its beginning.
    void BGM_Init();
    void BGM_Mute();
    bool BGM_Playing() const;
    // Clip `num` once on the effects source at a volume scale of 0..1; one-shots overlap.
    void PlayOnce(int num, float volume);
    // Starts clip `num` on the loop source unless the loop already plays.
    void PlayLoop(int num);
    void LoopStop();

    // The clips by cue number.
    engine::ClipTable audios;

  private:
    engine::Audio& audio_;
};

}  // namespace gunworks
