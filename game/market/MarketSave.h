#pragma once
#include <cstdint>

#include "game/market/Order.h"

namespace gunworks {

template <class Ar>
void Serialize(Ar& ar, Order& o) {
    ar.Field("currentFocus", o.currentFocus);
    ar.Field("requirement", o.requirement);
    ar.Field("ai_resource", o.ai_resource);
    ar.Field("requirement_PartsNum", o.requirement_PartsNum);
    ar.Field("orderQuantity", o.orderQuantity);
    ar.Field("remainOrder", o.remainOrder);
    ar.Field("open", o.open);
    ar.Field("clientName", o.clientName);
}

// MarketManager's share of the game file: the order with all its fields, both timers and the count
// of orders so far. The purchase step's count of units bought is not kept.
struct MarketSave {
    Order currentOrder;
    float timer_Purchase = 0.0f;
    float timer_Order = 0.0f;
    int32_t market_time_stack = 0;

    bool operator==(const MarketSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, MarketSave& s) {
    ar.Field("currentOrder", s.currentOrder);
    ar.Field("timer_Purchase", s.timer_Purchase);
    ar.Field("timer_Order", s.timer_Order);
    ar.Field("market_time_stack", s.market_time_stack);
}

// Whether a loaded order is one the game could have made: arrays of their lengths, a focus of -1..6,
// required rows of their types (or -1, or 0 for a type that required nothing), finite limits and
// quantities with 0 <= remaining <= wanted. An order that never opened (empty requirement) passes.
bool IsSoundOrder(const Order& o);

// From the running game's MarketManager.
void Capture(MarketSave& s);
// Into it. A damaged order becomes the closed one (the count of orders stays, so the market goes on
// with its next order); a timer that is not a finite number of seconds, or below 0, starts at 0.
void Restore(const MarketSave& s);

}  // namespace gunworks
