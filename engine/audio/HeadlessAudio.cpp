/*
 * Stands in for a sound device by keeping two things: a log of the calls that load, play, stop or
 * set a group volume, and the voices that would be sounding. Each of these calls appends its event
 * first and changes the state afterwards. Music and loop have one channel each, one-shots share a
 * list, and time passes only through Advance.
 */
#include "engine/audio/HeadlessAudio.h"

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

int Channel(AudioSource source) {
    // Callers deal with one-shots before they come here, as one would land on the loop channel.
    return source == AudioSource::Music ? 0 : 1;
}

}  // namespace

bool HeadlessAudio::LoadClip(int cue, const std::string& path) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Load;
    e.cue = cue;
    e.path = path;
    events_.push_back(std::move(e));
    // The event is already logged, so a failed load still shows in the log. A path loaded earlier
    // for this cue stays in place.
    if (checkFiles_ && !std::ifstream(path, std::ios::binary)) return false;
    loaded_[cue] = path;
    return true;
}

float HeadlessAudio::ClipLength(int cue) const {
    auto it = clipSeconds_.find(cue);
    return it == clipSeconds_.end() ? 0.0f : it->second;
}

void HeadlessAudio::Play(AudioSource source, int cue, float volume, bool loop) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Play;
    e.source = source;
    e.cue = cue;
    e.volume = volume;
    e.loop = loop;
    events_.push_back(std::move(e));
    // The length is read when the play starts, so a later SetClipLength does not change a voice
    // already running.
    Voice voice{cue, loop, ClipLength(cue)};
    if (source == AudioSource::OneShot)
        oneShots_.push_back(voice);
    else
        channels_[Channel(source)] = voice;
}

void HeadlessAudio::Stop(AudioSource source) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Stop;
    e.source = source;
    events_.push_back(std::move(e));
    if (source == AudioSource::OneShot)
        oneShots_.clear();
    else
        channels_[Channel(source)] = {};
}

bool HeadlessAudio::IsPlaying(AudioSource source) const {
    if (source == AudioSource::OneShot) return !oneShots_.empty();
    return channels_[Channel(source)].cue >= 0;
}

int HeadlessAudio::PlayingCue(AudioSource source) const {
    // With several one-shots running, the latest started one is reported.
    if (source == AudioSource::OneShot) return oneShots_.empty() ? -1 : oneShots_.back().cue;
    return channels_[Channel(source)].cue;
}

void HeadlessAudio::SetGroupVolumeDb(VolumeGroup group, float decibels) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::GroupVolume;
    e.group = group;
    e.decibels = decibels;
    events_.push_back(std::move(e));
    groupDb_[static_cast<int>(group)] = decibels;
}

void HeadlessAudio::Advance(float seconds) {
    auto run = [seconds](Voice& v) {
        if (v.cue < 0 || v.loop) return;
        v.remaining -= seconds;
        // Resetting the voice puts its cue back to -1, which frees a channel and marks a one-shot
        // for the erase below. A clip of length 0 ends here even when seconds is 0.
        if (v.remaining <= 0.0f) v = {};
    };
    for (Voice& v : channels_) run(v);
    for (Voice& v : oneShots_) run(v);
    std::erase_if(oneShots_, [](const Voice& v) { return v.cue < 0; });
}

std::vector<AudioEvent> HeadlessAudio::PlaysSinceCheck(int cue) const {
    std::vector<AudioEvent> plays;
    for (const AudioEvent& e : SinceCheck())
        if (e.kind == AudioEvent::Kind::Play && e.cue == cue) plays.push_back(e);
    return plays;
}

}  // namespace engine
