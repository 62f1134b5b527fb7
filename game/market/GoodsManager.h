#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/console/Binding.h"
#include "game/lifecycle/Manager.h"

namespace gunworks {

// Stats of a gun: 0 damage .. 9 weight are performance, 10 and 11 the iron and copper per unit.
using GunStats = std::array<float, 12>;

// One batch of guns for sale by one company. Shared by reference: the goods list owns it, and the
// purchase step, the selection and a sorted view hold it as long as they need it.
struct GoodsInfo {
    GoodsInfo() = default;
    GoodsInfo(const GunStats& gunInfo, int32_t price, int32_t quantity, int32_t owner, int32_t index)
        : gunInfo(gunInfo), price(price), quantity(quantity), owner(owner), index(index) {}

    // A copy of the design at the time of the run; later design changes do not touch it.
    GunStats gunInfo{};
    // Per unit, kept in 1..999 by whoever sets it.
    int32_t price = 0;
    // Units still for sale.
    int32_t quantity = 0;
    // Logo number of the selling company.
    int32_t owner = 0;
    // The record's identity, never reused within a game.
    int32_t index = 0;
};

using GoodsPtr = std::shared_ptr<GoodsInfo>;

// The goods on the market: their records, the market panel's goods list, the ratings every buyer and
// seller uses, the selection with its detail, and the player's repricing.
class GoodsManager : public Manager<GoodsManager> {
  public:
    // Points each of the ten performance stats is worth at the reference value.
    static constexpr int32_t StandardQuality = 100;

    // The ratings as pure rules, so the formulas can be checked without a game.
    // `focus` is the order's focus stat, -1 for none; `base` the reference gun.
    static int32_t QualityOf(const GunStats& gunInfo, const GunStats& base, int32_t focus);
    static int32_t OverallOf(int32_t quality, int32_t price, int32_t affordable);
    // `rivalMines` holds each rival's copper and iron mines.
    static int32_t AffordablePriceOf(const std::vector<std::array<int32_t, 2>>& rivalMines,
                                     int32_t numberOfRivals, int32_t playerCopperMines,
                                     int32_t playerIronMines);

    void Bind(engine::Binder& b) override;

    // Quality of a stat vector against the reference design, the open order's focus stat counting
    // three times.
    int32_t GetQuality(const GunStats& gunInfo) const;
    // Overall value of a batch of quality `quality` at `price`, at least 1.
    int32_t GetOverall(int32_t quality, int32_t price) const;
    // The market's fair price, 1..999, from the mines of every company.
    int32_t GetAffordablePrice() const;

    // Adds an entry to the list and, unless `Init` (a loaded record with identity `Init_Index`),
    // a new record with a copy of `baseInfo`.
    void CreateGoods(const GunStats& baseInfo, int32_t price, int32_t quantity, int32_t owner, bool Init,
                     int32_t Init_Index);

    // All goods on the market, in creation order whatever the view shows.
    std::vector<GoodsPtr> goodsInfos;
    // Identity of the next record; 0 in a new game.
    int32_t stackIndex = 0;
    GoodsPtr currentSelectedGoods;
    // Last sorted column, -1 for none; the comparers' direction, 1 or -1.
    int32_t currentSort = -1;
    int32_t sortReversing = 1;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::GoodsInfo> {
    static void Describe(RecordSchema<gunworks::GoodsInfo>& s) {
        s.Field("gunInfo", &gunworks::GoodsInfo::gunInfo)
            .Field("price", &gunworks::GoodsInfo::price)
            .Field("quantity", &gunworks::GoodsInfo::quantity)
            .Field("owner", &gunworks::GoodsInfo::owner)
            .Field("index", &gunworks::GoodsInfo::index);
    }
};
