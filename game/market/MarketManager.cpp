#include "game/market/MarketManager.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"

namespace gunworks {

Order MarketManager::InitOdrer() {
    Order o;
    o.currentFocus = -1;
    o.requirement.assign(10, 0.0f);
    o.ai_resource.assign(2, 0.0f);
    o.requirement_PartsNum.assign(6, 0);
    o.orderQuantity = 0;
    o.remainOrder = 0;
    o.open = false;
    o.clientName = 0;
    return o;
}

void MarketManager::Awake() {
    currentOrder = InitOdrer();
    timer_Purchase = 0.0f;
    timer_Order = 0.0f;
    market_time_stack = 0;
    totalPurchase = 0;
}

void MarketManager::Bind(engine::Binder& b) {
    b.Console()
        .Field("timer_Purchase", timer_Purchase)
        .Field("timer_Order", timer_Order)
        .Field("market_time_stack", market_time_stack)
        .Field("currentOrder", currentOrder)
        .Field("totalPurchase", totalPurchase);
}

}  // namespace gunworks
