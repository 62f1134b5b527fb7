/*
 * Copies the policy board's slots between PolicyManager and a save record; a missing list, like
 * one of the wrong length, leaves the slot list cleared.
 */
#include "game/policies/PolicySave.h"

#include "game/policies/PolicyManager.h"

namespace gunworks {

void Capture(PolicySave& s) {
    s.policyNumbers = PolicyManager::Instance().policyNumbers;
}

void Restore(const PolicySave& s) {
    std::vector<int32_t>& slots = PolicyManager::Instance().policyNumbers;
    if (s.policyNumbers && s.policyNumbers->size() == static_cast<size_t>(PolicyManager::NumberOfSlots))
        slots = *s.policyNumbers;
    else
        slots.clear();
}

}  // namespace gunworks
