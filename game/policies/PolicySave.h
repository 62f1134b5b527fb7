#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace gunworks {

// PolicyManager's share of the game file: the policy in each slot (none in a new record).
struct PolicySave {
    std::optional<std::vector<int32_t>> policyNumbers;

    bool operator==(const PolicySave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, PolicySave& s) {
    ar.Field("policyNumbers", s.policyNumbers);
}

void Capture(PolicySave& s);
// Slots come back as saved; a list of another length than the board's slots leaves the board empty
// for the start-up to set up.
void Restore(const PolicySave& s);

}  // namespace gunworks
