#include "game/events/EventSave.h"

namespace gunworks {

void Capture(EventSave& s) {
    const auto& buffs = EventManager::Instance().eventBuffs;
    s.eventBuffs = std::vector<Buff>(buffs.begin(), buffs.end());
}

void Restore(const EventSave& s) {
    auto& buffs = EventManager::Instance().eventBuffs;
    buffs = {};
    if (s.eventBuffs && s.eventBuffs->size() == buffs.size())
        std::copy(s.eventBuffs->begin(), s.eventBuffs->end(), buffs.begin());
}

}  // namespace gunworks
