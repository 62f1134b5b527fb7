#pragma once

namespace gunworks {

// The journal's play time in the game file. It is restored right after the ledger, before the map.
struct PlayTimeSave {
    float playtime = 0.0f;

    bool operator==(const PlayTimeSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, PlayTimeSave& s) {
    ar.Field("playtime", s.playtime);
}

void Capture(PlayTimeSave& s);
// A play time that is negative or not a number is not trusted: it starts again from 0.
void Restore(const PlayTimeSave& s);

}  // namespace gunworks
