/*
 * Moves the market's goods between the running GoodsManager and their saved form. Restoring works
 * out the next unused identity before it rebuilds any record, so a repeated or negative identity
 * can be replaced without clashing with a record further down the list.
 */
#include "game/market/GoodsSave.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "game/market/GoodsManager.h"

namespace gunworks {

void Capture(GoodsSave& s) {
    const GoodsManager& goods = GoodsManager::Instance();
    s.goodsInfos.clear();
    for (const GoodsPtr& g : goods.goodsInfos)
        s.goodsInfos.push_back({std::vector<float>(g->gunInfo.begin(), g->gunInfo.end()), g->price,
                                g->quantity, g->owner, g->index});
    s.stackIndex = goods.stackIndex;
}

void Restore(const GoodsSave& s) {
    GoodsManager& goods = GoodsManager::Instance();
    goods.goodsInfos.clear();
    int32_t next = std::max(s.stackIndex, 0);
    // Identities 4, 5 and 5 with a saved stackIndex of 3 give next = 6; the second 5 then becomes
    // 6 and stackIndex ends at 7. INT32_MAX is skipped because adding one would overflow.
    for (const GoodsInfoSave& r : s.goodsInfos)
        if (r.index >= next && r.index < INT32_MAX) next = r.index + 1;
    std::set<int32_t> used;
    for (const GoodsInfoSave& r : s.goodsInfos) {
        if (r.gunInfo.size() != GunStats{}.size() ||
            !std::all_of(r.gunInfo.begin(), r.gunInfo.end(), [](float v) { return std::isfinite(v); }))
            continue;
        GunStats stats{};
        std::copy(r.gunInfo.begin(), r.gunInfo.end(), stats.begin());
        int32_t index = r.index;
        if (index < 0 || !used.insert(index).second) {
            index = next++;
            used.insert(index);
        }
        goods.goodsInfos.push_back(
            std::make_shared<GoodsInfo>(stats, std::clamp(r.price, 1, 999), r.quantity, r.owner, index));
    }
    goods.stackIndex = next;
}

}  // namespace gunworks
