/*
 * Gives the game's sound actions short names and forwards them to the platform's audio, which
 * holds the state of what is playing. Bind loads the clips, so it must run before a cue can be
 * heard.
 */
#include "game/ui/SoundHelper.h"

#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "game/lifecycle/Game.h"

namespace gunworks {

std::vector<int> SoundHelper::LoadClips(const std::filesystem::path& clipTable) {
    // Relative paths in the table start from the table's own folder, so a line "4 cue_4.wav" in
    // audio/clips.txt means audio/cue_4.wav.
    audios = engine::ClipTable::LoadFile(clipTable.string(), clipTable.parent_path().string());
    return platform().audio.LoadClips(audios);
}

void SoundHelper::Bind(engine::Binder& b) {
    LoadClips(platform().assetDir / "audio" / "clips.txt");
    b.Console()
        .ReadOnly("musicPlaying", [this] { return BGM_Playing(); })
        .ReadOnly("loopPlaying", [] { return platform().audio.LoopPlaying(); })
        .Operation("BGM_Init", [this] { BGM_Init(); })
        .Operation("BGM_Mute", [this] { BGM_Mute(); })
        .Operation("PlayOnce", [this](int num, float volume) { PlayOnce(num, volume); })
        .Operation("PlayLoop", [this](int num) { PlayLoop(num); })
        .Operation("LoopStop", [this] { LoopStop(); });
}

void SoundHelper::BGM_Init() {
    platform().audio.PlayMusic(engine::ClipTable::kMusicCue, 1.0f, true);
}

void SoundHelper::BGM_Mute() {
    platform().audio.StopMusic();
}

bool SoundHelper::BGM_Playing() const {
    return platform().audio.MusicPlaying();
}

void SoundHelper::PlayOnce(int num, float volume) {
    platform().audio.PlayOnce(num, volume);
}

void SoundHelper::PlayLoop(int num) {
    // While a loop plays, a call with another number changes nothing; LoopStop must come first to
    // switch loops.
    platform().audio.PlayLoop(num, 1.0f);
}

void SoundHelper::LoopStop() {
    platform().audio.StopLoop();
}

}  // namespace gunworks
