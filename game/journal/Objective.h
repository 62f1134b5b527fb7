#pragma once
#include <cstdint>

#include "engine/console/Binding.h"

namespace gunworks {

// A debt the company must pay by its deadline: `deadline` in game seconds left, `debts` the money
// due. (-1, -1) is no objective; the company has one exactly while `debts` is above 0.
struct Objective {
    float deadline = -1.0f;
    int32_t debts = -1;

    Objective() = default;
    Objective(float deadline_, int32_t debts_) : deadline(deadline_), debts(debts_) {}

    bool operator==(const Objective&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, Objective& o) {
    ar.Field("deadline", o.deadline);
    ar.Field("debts", o.debts);
}

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::Objective> {
    static void Describe(RecordSchema<gunworks::Objective>& s) {
        s.Field("deadline", &gunworks::Objective::deadline).Field("debts", &gunworks::Objective::debts);
    }
};
