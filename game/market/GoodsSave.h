#pragma once
#include <cstdint>
#include <vector>

namespace gunworks {

// One goods record as the game file keeps it.
struct GoodsInfoSave {
    std::vector<float> gunInfo;
    int32_t price = 0;
    int32_t quantity = 0;
    int32_t owner = 0;
    int32_t index = 0;

    bool operator==(const GoodsInfoSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, GoodsInfoSave& s) {
    ar.Field("gunInfo", s.gunInfo);
    ar.Field("price", s.price);
    ar.Field("quantity", s.quantity);
    ar.Field("owner", s.owner);
    ar.Field("index", s.index);
}

// GoodsManager's share of the game file: the goods on the market and the next record identity.
struct GoodsSave {
    std::vector<GoodsInfoSave> goodsInfos;
    int32_t stackIndex = 0;

    bool operator==(const GoodsSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, GoodsSave& s) {
    ar.Field("goodsInfos", s.goodsInfos);
    ar.Field("stackIndex", s.stackIndex);
}

// From the running game's GoodsManager.
void Capture(GoodsSave& s);
// Into it. A record whose stat vector is not twelve finite numbers is dropped; a price outside
// 1..999 is brought into it; an identity used twice gets a fresh one and stackIndex stays above
// every identity, so every entry finds its own record and no identity comes twice.
void Restore(const GoodsSave& s);

}  // namespace gunworks
