#pragma once
#include <cstdint>
#include <vector>

#include "engine/console/Binding.h"

namespace gunworks {

// A client's order: how many guns it wants, the one stat it cares most about and the limits a design
// must meet. A plain value: copying an order copies its arrays too, so a running order never shares
// storage with the closed template it started from.
struct Order {
    // Focus stat 0..6, or -1 while no order is open.
    int32_t currentFocus = -1;
    // Per performance stat 0..9: a minimum, or a maximum for recoil, reload and weight; 0 asks nothing.
    // Empty in a record that never held an order (an old save, a new game before the market starts).
    std::vector<float> requirement;
    // Iron [0] and copper [1] per unit summed over the required part grades.
    std::vector<float> ai_resource;
    // Per main part type 0..5 the required grade row (0..119), -1 for the type the client leaves free.
    std::vector<int32_t> requirement_PartsNum;
    int32_t orderQuantity = 0;
    int32_t remainOrder = 0;
    bool open = false;
    // Index into the client names.
    int32_t clientName = 0;

    bool operator==(const Order&) const = default;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::Order> {
    static void Describe(RecordSchema<gunworks::Order>& s) {
        using gunworks::Order;
        s.Field("currentFocus", &Order::currentFocus)
            .Field("requirement", &Order::requirement)
            .Field("ai_resource", &Order::ai_resource)
            .Field("requirement_PartsNum", &Order::requirement_PartsNum)
            .Field("orderQuantity", &Order::orderQuantity)
            .Field("remainOrder", &Order::remainOrder)
            .Field("open", &Order::open)
            .Field("clientName", &Order::clientName);
    }
};
