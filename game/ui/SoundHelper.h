#pragma once
#include <filesystem>
#include <vector>

#include "engine/audio/ClipTable.h"
#include "game/lifecycle/Manager.h"

namespace gunworks {

// The game's sounds: the music, one-shot effects by cue number and one looping effect.
class SoundHelper : public Manager<SoundHelper> {
  public:
    // Reads the clip table and loads every clip. Returns the cues whose file could not be read
    // (they play nothing); a malformed table throws, naming the file and line.
    std::vector<int> LoadClips(const std::filesystem::path& clipTable);
    // Loads the game's clip table, registers with the console.
    void Bind(engine::Binder& b) override;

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
};

}  // namespace gunworks
