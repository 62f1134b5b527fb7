/*
 * Converts between slider volumes and decibels, and brings volumes into range before they reach
 * the back end. Play volumes are held to 0..1 and group volumes to -80..0 dB, with NaN becoming
 * silence in both. A named parameter is first resolved to its group, then follows the same path as
 * a direct group call.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

float LinearToDecibels(float volume) {
    if (!(volume > 0.0f)) return kSilentDb;  // also NaN
    if (volume >= 1.0f) return 0.0f;
    // Tiny volumes stop at the floor: 0.00001 works out to -100 dB and returns -80.
    return std::max(20.0f * std::log10(volume), kSilentDb);
}

float DecibelsToLinear(float decibels) {
    if (std::isnan(decibels) || decibels <= kSilentDb) return 0.0f;
    if (decibels >= 0.0f) return 1.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

namespace {

float ClampVolume(float v) {
    // NaN needs its own test because std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

std::vector<int> Audio::LoadClips(const ClipTable& table) {
    std::vector<int> failed;
    for (auto& [cue, path] : table.Clips())
        if (!backend_->LoadClip(cue, path)) failed.push_back(cue);
    return failed;
}

void Audio::PlayMusic(int cue, float volume, bool loop) {
    // The back end restarts the music source on every Play.
    backend_->Play(AudioSource::Music, cue, ClampVolume(volume), loop);
}

void Audio::PlayOnce(int cue, float volume) {
    backend_->Play(AudioSource::OneShot, cue, ClampVolume(volume), false);
}

void Audio::PlayLoop(int cue, float volume) {
    // Even a different cue or volume is ignored while the loop plays; call StopLoop first to
    // change either.
    if (backend_->IsPlaying(AudioSource::Loop)) return;
    backend_->Play(AudioSource::Loop, cue, ClampVolume(volume), true);
}

void Audio::SetGroupVolumeDb(VolumeGroup group, float decibels) {
    if (std::isnan(decibels)) decibels = kSilentDb;
    backend_->SetGroupVolumeDb(group, std::clamp(decibels, kSilentDb, 0.0f));
}

bool Audio::SetFloat(std::string_view name, float decibels) {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    SetGroupVolumeDb(it->second, decibels);
    return true;
}

std::optional<float> Audio::GetFloat(std::string_view name) const {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return std::nullopt;
    return GroupVolumeDb(it->second);
}

}  // namespace engine
