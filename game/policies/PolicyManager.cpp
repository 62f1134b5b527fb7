#include "game/policies/PolicyManager.h"

#include <algorithm>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"

namespace gunworks {

void PolicyManager::Awake() {
    policyNumbers.assign(NumberOfSlots, 0);
}

void PolicyManager::Bind(engine::Binder& b) {
    b.Console()
        .Field("policyNumbers", policyNumbers)
        .Field("currentSelectedPolicy", currentSelectedPolicy)
        .ReadOnly("NumberOfSlots", [] { return NumberOfSlots; })
        .ReadOnly("costToChange", [] { return costToChange; })
        .Operation("Policy_IconSet", [this] { Policy_IconSet(); })
        .Operation("Policy_Init", [this](bool reset) { Policy_Init(reset); })
        .Operation("PolicyAllTextRefresh", [this] { PolicyAllTextRefresh(); })
        .Operation("DropDownUI_Init", [this] { DropDownUI_Init(); })
        .Operation("ContainPolicy", [this](int32_t n) { return ContainPolicy(n); });
}

void PolicyManager::Policy_IconSet() {}

void PolicyManager::Policy_Init(bool reset) {
    // A loaded board stays in force; a slot list of another length cannot be matched to the slots.
    if (reset || policyNumbers.size() != static_cast<size_t>(NumberOfSlots))
        policyNumbers.assign(NumberOfSlots, 0);
}

void PolicyManager::PolicyAllTextRefresh() {}

void PolicyManager::DropDownUI_Init() {}

bool PolicyManager::ContainPolicy(int32_t policy) const {
    // Slot value 0 is an empty slot, never a policy.
    if (policy == 0) return false;
    return std::find(policyNumbers.begin(), policyNumbers.end(), policy) != policyNumbers.end();
}

}  // namespace gunworks
