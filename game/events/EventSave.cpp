/*
 * Moves the event state between EventManager and its saved record. Capture fills both optional
 * lists, while Restore takes each list whole or not at all, falling back to its cleared state.
 */
#include "game/events/EventSave.h"

#include <algorithm>
#include <cmath>

namespace gunworks {

void Capture(EventSave& s) {
    const EventManager& events = EventManager::Instance();
    s.currentEventNum = events.currentEventNum;
    s.eventBuffs = std::vector<Buff>(events.eventBuffs.begin(), events.eventBuffs.end());
    s.pulseTimer = events.pulseTimer;
}

void Restore(const EventSave& s) {
    EventManager& events = EventManager::Instance();
    const bool known = s.currentEventNum >= 0 && s.currentEventNum < EventManager::NumberOfEvents;
    events.currentEventNum = known ? s.currentEventNum : -1;

    // Cleared before the checks, so a rejected list can't leave the previous game's buffs running.
    // One infinite `time` among three buffs drops all three.
    events.eventBuffs = {};
    const auto finiteBuff = [](const Buff& b) { return std::isfinite(b.effect) && std::isfinite(b.time); };
    if (s.eventBuffs && s.eventBuffs->size() == events.eventBuffs.size() &&
        std::all_of(s.eventBuffs->begin(), s.eventBuffs->end(), finiteBuff))
        std::copy(s.eventBuffs->begin(), s.eventBuffs->end(), events.eventBuffs.begin());

    // Stays empty on rejection, which EventManager reads as timers not yet started.
    events.pulseTimer.clear();
    const auto finite = [](float t) { return std::isfinite(t); };
    if (s.pulseTimer && s.pulseTimer->size() == static_cast<size_t>(EventManager::NumberOfPulse) &&
        std::all_of(s.pulseTimer->begin(), s.pulseTimer->end(), finite))
        events.pulseTimer = *s.pulseTimer;
}

}  // namespace gunworks
