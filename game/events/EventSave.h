#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/events/EventManager.h"

namespace gunworks {

template <class Ar>
void Serialize(Ar& ar, Buff& b) {
    ar.Field("effect", b.effect);
    ar.Field("time", b.time);
}

// EventManager's share of the game file: the event on screen (-1 for none), the three buffs and the
// three pulse timers (none in a new record).
struct EventSave {
    int32_t currentEventNum = -1;
    std::optional<std::vector<Buff>> eventBuffs;
    std::optional<std::vector<float>> pulseTimer;

    bool operator==(const EventSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, EventSave& s) {
    ar.Field("currentEventNum", s.currentEventNum);
    ar.Field("eventBuffs", s.eventBuffs);
    ar.Field("pulseTimer", s.pulseTimer);
}

void Capture(EventSave& s);
// Nothing here is trusted beyond its shape: an event number outside the table means no event, and
// buffs or timers of another count than the three pulses are left to start over (zero buffs, full
// timers), as are a timer or buff that is not a finite number.
void Restore(const EventSave& s);

}  // namespace gunworks
