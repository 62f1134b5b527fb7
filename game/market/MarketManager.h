#pragma once
#include <cstdint>
#include <vector>

#include "game/lifecycle/Manager.h"
#include "game/market/Order.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace gunworks {

// Client orders and purchases: opens an order on its timer, buys from the goods list every purchase
// step while it is open, pays the sellers, and buys off the rest when the order is complete.
class MarketManager : public Manager<MarketManager> {
  public:
    // Game seconds between purchase steps of an open order.
    static constexpr float CyclicTime = 30.0f;
    // Game seconds from the end of an order to the next.
    static constexpr float OrderCycle = 120.0f;
    // Game seconds before the first order of a game.
    static constexpr float OrderCycle_First = 300.0f;
    // Share of the order bought at most in one purchase step.
    static constexpr float OncePurchaseQuantity_Ratio = 0.5f;
    // Money per unit for the goods bought off when an order ends.
    static constexpr int32_t stockPrice = 1;
    // Goods below this overall value are never bought.
    static constexpr int32_t MinOverall = 500;
    // Every order starts from these: magazine at least, reload at most, weight allowance.
    static constexpr float baseMagSize = 10.0f;
    static constexpr float baseReloadingTime = 10.0f;
    static constexpr float baseWeight = 3.0f;

    void Awake() override;
    void Bind(engine::Binder& b) override;

    // Seconds since the last purchase step of the open order.
    float timer_Purchase = 0.0f;
    // Seconds waited for the next order while none is open.
    float timer_Order = 0.0f;
    // Orders opened in this game so far.
    int32_t market_time_stack = 0;

    engine::Label* order_Info = nullptr;
    engine::Label* timer_Info = nullptr;
    engine::Button* requestingMarketButton = nullptr;
    engine::Label* requestingMarketText = nullptr;

    Order currentOrder;
    // The closed order every reset starts from.
    static Order InitOdrer();

    // Units of the player's goods bought in the current purchase step; not saved.
    int32_t totalPurchase = 0;
};

}  // namespace gunworks
