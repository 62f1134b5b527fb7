#pragma once
#include <array>

#include "engine/console/Binding.h"
#include "game/lifecycle/Manager.h"

namespace gunworks {

// A timed boost (or cut) to the producing buildings: `effect` is added to their output multiplier
// while `time` (game seconds left) is above 0.
struct Buff {
    float effect = 0.0f;
    float time = 0.0f;

    bool operator==(const Buff&) const = default;
};

// The timed events' state that the production rules read: one buff per event pulse group.
class EventManager : public Manager<EventManager> {
  public:
    static constexpr int NumberOfPulses = 3;

    void Awake() override;
    void Bind(engine::Binder& b) override;

    // With `reset` (a new game) the three buffs become zero; otherwise loaded buffs stay.
    void Event_Init(bool reset);

    std::array<Buff, NumberOfPulses> eventBuffs{};
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::Buff> {
    static void Describe(RecordSchema<gunworks::Buff>& s) {
        s.Field("effect", &gunworks::Buff::effect).Field("time", &gunworks::Buff::time);
    }
};
