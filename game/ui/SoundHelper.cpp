#include "game/ui/SoundHelper.h"

#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "game/lifecycle/Game.h"

namespace gunworks {

SoundHelper& SoundHelper::Instance() {
    return Game::Current().soundHelper();
}

std::vector<int> SoundHelper::LoadClips(const std::filesystem::path& clipTable) {
    audios = engine::ClipTable::LoadFile(clipTable.string(), clipTable.parent_path().string());
    return audio_.LoadClips(audios);
}

void SoundHelper::Bind(engine::Console& console) {
    console.Class("SoundHelper")
        .ReadOnly("musicPlaying", [this] { return BGM_Playing(); })
        .ReadOnly("loopPlaying", [this] { return audio_.LoopPlaying(); })
        .Operation("BGM_Init", [this] { BGM_Init(); })
        .Operation("BGM_Mute", [this] { BGM_Mute(); })
        .Operation("PlayOnce", [this](int num, float volume) { PlayOnce(num, volume); })
        .Operation("PlayLoop", [this](int num) { PlayLoop(num); })
        .Operation("LoopStop", [this] { LoopStop(); });
}

void SoundHelper::BGM_Init() {
    audio_.PlayMusic(engine::ClipTable::kMusicCue, 1.0f, true);
}

void SoundHelper::BGM_Mute() {
    audio_.StopMusic();
}

bool SoundHelper::BGM_Playing() const {
    return audio_.MusicPlaying();
}

void SoundHelper::PlayOnce(int num, float volume) {
    audio_.PlayOnce(num, volume);
}

void SoundHelper::PlayLoop(int num) {
    audio_.PlayLoop(num, 1.0f);
}

void SoundHelper::LoopStop() {
    audio_.StopLoop();
}

}  // namespace gunworks
