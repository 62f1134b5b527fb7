#include "game/market/GoodsManager.h"

#include "engine/console/Console.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "game/buildings/BuildHelper.h"

namespace gunworks {

namespace {

// Recoil, reload and weight are better when lower.
bool LowerIsBetter(int stat) {
    return stat == 4 || stat == 8 || stat == 9;
}

}  // namespace

int32_t GoodsManager::QualityOf(const GunStats& g, const GunStats& base, int32_t focus) {
    float sum = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float d = LowerIsBetter(i) ? base[i] - g[i] : g[i] - base[i];
        const float w = i == focus ? 3.0f : 1.0f;
        sum += static_cast<float>(StandardQuality) + (w * d) * (100.0f / base[i]);
    }
    return engine::RoundHalfEven(sum);
}

int32_t GoodsManager::OverallOf(int32_t quality, int32_t price, int32_t affordable) {
    const float a = static_cast<float>(affordable);
    const float p = static_cast<float>(price);
    // 1 at the fair price, 0 at 1.2 times it, up to 1.2 toward a price of 0.
    const float f = a < p ? 6.0f + (-5.0f / a) * p : 1.2f + (-1.0f / (5.0f * a)) * p;
    const int32_t v = engine::RoundHalfEven(f * static_cast<float>(quality));
    return v < 1 ? 1 : v;
}

int32_t GoodsManager::AffordablePriceOf(const std::vector<std::array<int32_t, 2>>& rivalMines,
                                        int32_t numberOfRivals, int32_t playerCopperMines,
                                        int32_t playerIronMines) {
    int64_t s = 0;
    for (const auto& mines : rivalMines) s += int64_t{mines[0]} + mines[1];
    s += (int64_t{playerCopperMines} + playerIronMines) / 2;
    const int64_t r = static_cast<int64_t>(rivalMines.size());
    const int64_t a = s / (2 * r + 1);
    const int64_t price = (numberOfRivals == 2 ? 40 : 30) + 5 * a;
    if (price >= 1000) return 999;
    if (price <= 1) return 1;
    return static_cast<int32_t>(price);
}

int32_t GoodsManager::GetOverall(int32_t quality, int32_t price) const {
    return OverallOf(quality, price, GetAffordablePrice());
}

int32_t GoodsManager::GetAffordablePrice() const {
    // The rivals' mines join the sum when the rival companies come to the market.
    const auto& owned = BuildHelper::Instance().OwnedNumberOfBuilding;
    return AffordablePriceOf({}, 0, owned[2], owned[3]);
}

void GoodsManager::Bind(engine::Binder& b) {
    b.Console()
        .Field("goodsInfos", goodsInfos)
        .Field("stackIndex", stackIndex)
        .Field("currentSort", currentSort)
        .Field("sortReversing", sortReversing)
        .ReadOnly("StandardQuality", [] { return StandardQuality; })
        .Operation("GetAffordablePrice", [this] { return GetAffordablePrice(); });
}

void GoodsManager::CreateGoods(const GunStats& baseInfo, int32_t price, int32_t quantity, int32_t owner,
                               bool Init, int32_t /*Init_Index*/) {
    if (Init) return;
    goodsInfos.push_back(std::make_shared<GoodsInfo>(baseInfo, price, quantity, owner, stackIndex));
    ++stackIndex;
}

}  // namespace gunworks
