/*
 * Copies the market's state between the running MarketManager and its save record. Capture takes
 * the fields as they stand; the checks come in Restore, which swaps a damaged order for the
 * market's closed one and corrects the timers and the count.
 */
#include "game/market/MarketSave.h"

#include <cmath>

#include "game/making/MakingHelper.h"
#include "game/market/MarketManager.h"

namespace gunworks {

namespace {

float SoundTimer(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f ? seconds : 0.0f;
}

bool AllFinite(const std::vector<float>& values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

bool IsSoundOrder(const Order& o) {
    if (o.requirement.empty()) return true;
    // The sizes come first because the loop below reads requirement_PartsNum by index for each
    // main part type.
    if (o.requirement.size() != MarketManager::NumberOfRequirement || o.ai_resource.size() != 2 ||
        o.requirement_PartsNum.size() != MarketManager::NumberOfMainParts)
        return false;
    if (!AllFinite(o.requirement) || !AllFinite(o.ai_resource)) return false;
    if (o.currentFocus < -1 || o.currentFocus > 6) return false;
    if (o.orderQuantity < 0 || o.remainOrder < 0 || o.remainOrder > o.orderQuantity) return false;
    for (int t = 0; t < MarketManager::NumberOfMainParts; ++t) {
        const int32_t row = o.requirement_PartsNum[static_cast<size_t>(t)];
        const int32_t first = MakingHelper::PartsStartLength[t][0];
        // A type that starts at row 20 with 10 rows accepts 20 to 29; row 30 belongs to another
        // type.
        const bool ofItsType = row >= first && row < first + MakingHelper::PartsStartLength[t][1];
        if (row != -1 && row != 0 && !ofItsType) return false;
    }
    return true;
}

void Capture(MarketSave& s) {
    const MarketManager& market = MarketManager::Instance();
    s.currentOrder = market.currentOrder;
    s.timer_Purchase = market.timer_Purchase;
    s.timer_Order = market.timer_Order;
    s.market_time_stack = market.market_time_stack;
}

void Restore(const MarketSave& s) {
    MarketManager& market = MarketManager::Instance();
    market.currentOrder = IsSoundOrder(s.currentOrder) ? s.currentOrder : market.InitOdrer;
    market.timer_Order = SoundTimer(s.timer_Order);
    market.timer_Purchase = SoundTimer(s.timer_Purchase);
    // A negative count starts again at 0, so -3 loads as 0 and 7 stays 7.
    market.market_time_stack = s.market_time_stack < 0 ? 0 : s.market_time_stack;
}

}  // namespace gunworks
