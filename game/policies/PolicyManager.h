#pragma once
#include <cstdint>
#include <vector>

#include "game/lifecycle/Manager.h"

namespace gunworks {

// The policy board's state: which policy sits in each slot. The building rules and the gun stats
// ask it which policies are in force. Placing a card on a slot comes with the board's screen.
class PolicyManager : public Manager<PolicyManager> {
  public:
    // Slots on the board.
    static constexpr int32_t NumberOfSlots = 4;

    void Awake() override;
    void Bind(engine::Binder& b) override;

    // With `reset` (a new game) or with no loaded slots, every slot becomes empty (0).
    void Policy_Init(bool reset);
    // True when any slot holds `policy`.
    bool ContainPolicy(int32_t policy) const;

    // Policy adopted in each slot, 0 for an empty one.
    std::vector<int32_t> policyNumbers;
};

}  // namespace gunworks
