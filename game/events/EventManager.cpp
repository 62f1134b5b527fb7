#include "game/events/EventManager.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"

namespace gunworks {

void EventManager::Awake() {
    eventBuffs = {};
}

void EventManager::Bind(engine::Binder& b) {
    b.Console()
        .Field("eventBuffs", eventBuffs)
        .ReadOnly("NumberOfPulses", [] { return NumberOfPulses; })
        .Operation("Event_Init", [this](bool reset) { Event_Init(reset); });
}

void EventManager::Event_Init(bool reset) {
    if (reset) eventBuffs = {};
}

}  // namespace gunworks
