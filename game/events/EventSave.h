#pragma once
#include <optional>
#include <vector>

#include "game/events/EventManager.h"

namespace gunworks {

template <class Ar>
void Serialize(Ar& ar, Buff& b) {
    ar.Field("effect", b.effect);
    ar.Field("time", b.time);
}

// EventManager's share of the game file: the three buffs (none in a new record). The event pulses'
// timers and the event on screen join it with the timed events.
struct EventSave {
    std::optional<std::vector<Buff>> eventBuffs;

    bool operator==(const EventSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, EventSave& s) {
    ar.Field("eventBuffs", s.eventBuffs);
}

void Capture(EventSave& s);
// A list of another length than the three pulses is not trusted: the buffs start at zero.
void Restore(const EventSave& s);

}  // namespace gunworks
