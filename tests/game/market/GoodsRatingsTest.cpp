#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/market/GoodsManager.h"

namespace gunworks::testing {
namespace {

constexpr GunStats kBase = MakingHelper::totalGunInfo_Base;

GunStats With(std::initializer_list<std::pair<int, float>> changes) {
    GunStats g = kBase;
    for (auto [stat, value] : changes) g[static_cast<size_t>(stat)] = value;
    return g;
}

// Quality: 100 points per stat at the reference, one point per 1 % of the reference (three on the
// focus), lower-is-better stats counted the other way, the float sum rounded half to even.
TEST(GoodsRatings, Quality) {
    struct Case {
        const char* name;
        GunStats g;
        int32_t focus;
        int32_t quality;
    };
    const Case cases[] = {
        {"the reference gun", kBase, -1, 1000},
        {"the reference gun under any focus", kBase, 5, 1000},
        {"damage 10 % up", With({{0, 330.0f}}), -1, 1010},
        {"damage 10 % up, damage focus", With({{0, 330.0f}}), 0, 1030},
        {"damage 10 % up, another focus", With({{0, 330.0f}}), 1, 1010},
        {"recoil 10 % up is worse", With({{4, 440.0f}}), -1, 990},
        {"recoil 10 % up, recoil focus", With({{4, 440.0f}}), 4, 970},
        {"lighter is better", With({{9, 4.0f}}), -1, 1020},
        {"iron and copper do not count", With({{10, 30.0f}, {11, 90.0f}}), -1, 1000},
        {"1000.5 rounds to the even 1000", With({{0, 301.5f}}), -1, 1000},
        {"1001.5 rounds to the even 1002", With({{0, 304.5f}}), -1, 1002},
        {"far below the reference goes negative", With({{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {4, 4000.0f}}), -1,
         -199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GoodsManager::QualityOf(c.g, kBase, c.focus), c.quality);
    }
}

// Overall value: the price factor is 1 at the fair price A, falls to 0 at 1.2 A and rises to 1.2
// toward 0; the product is rounded half to even and never below 1.
TEST(GoodsRatings, Overall) {
    struct Case {
        int32_t quality, price, affordable, overall;
    };
    const Case cases[] = {
        {1000, 100, 100, 1000}, {1000, 50, 100, 1100}, {1000, 110, 100, 500}, {1000, 120, 100, 1},
        {1000, 999, 100, 1},    {1000, 0, 100, 1200},  {1000, 1, 100, 1198},  {5, 110, 100, 2},
        {7, 110, 100, 4},       {1030, 45, 45, 1030},  {-200, 50, 100, 1},    {1000, 999, 999, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodsManager::OverallOf(c.quality, c.price, c.affordable), c.overall)
            << "quality " << c.quality << " at " << c.price << " with A = " << c.affordable;
}

TEST(GoodsRatings, AffordablePrice) {
    using Mines = std::vector<std::array<int32_t, 2>>;
    struct Case {
        const char* name;
        Mines rivals;
        int32_t numberOfRivals, copper, iron, price;
    };
    const Case cases[] = {
        {"two rivals of 2 + 1 mines, a player of 1 + 2", {{2, 1}, {2, 1}}, 2, 1, 2, 45},
        {"the same with three rivals' rules", {{2, 1}, {2, 1}}, 3, 1, 2, 35},
        {"no rivals, no mines", {}, 0, 0, 0, 30},
        {"the player's mines count half", {}, 0, 3, 2, 40},
        {"an odd half is cut", {}, 0, 1, 0, 30},
        {"a huge mining company caps at 999", {}, 0, 300, 100, 999},
        {"rivals' mines divide by 2R + 1", {{10, 10}, {0, 0}, {5, 0}}, 3, 0, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GoodsManager::AffordablePriceOf(c.rivals, c.numberOfRivals, c.copper, c.iron), c.price);
    }
}

// The five columns over one set of records, forward and reversed, each tie settled by the next key.
TEST(GoodsRatings, ComparersAndTieBreaks) {
    constexpr int32_t kPlayer = 0;
    // owner, price, quality, overall, quantity
    struct Row {
        int32_t owner, price, quality, overall, quantity;
    };
    const Row rows[] = {
        {0, 50, 1000, 900, 10},   // 0: the player's
        {3, 50, 1200, 900, 10},   // 1
        {1, 40, 1000, 1100, 30},  // 2
        {0, 60, 1000, 1100, 20},  // 3: the player's
        {1, 40, 900, 700, 30},    // 4
    };
    std::vector<GoodsInfo> goods;
    for (size_t i = 0; i < std::size(rows); ++i)
        goods.emplace_back(kBase, rows[i].price, rows[i].quantity, rows[i].owner, static_cast<int32_t>(i));
    struct Case {
        int sort, r;
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        // The player's first (higher overall first), then rivals by number; never reversed.
        {0, 1, {3, 0, 2, 4, 1}},
        {0, -1, {3, 0, 2, 4, 1}},
        // Cheaper first; equal prices by company.
        {1, 1, {2, 4, 0, 1, 3}},
        {1, -1, {3, 0, 1, 2, 4}},
        // Better first; equal quality by price in the same direction.
        {2, 1, {1, 2, 0, 3, 4}},
        {2, -1, {4, 3, 0, 2, 1}},
        // Higher overall first; equal overall by quality, then price.
        {3, 1, {2, 3, 1, 0, 4}},
        {3, -1, {4, 0, 1, 3, 2}},
        // Larger first; equal quantities by quality.
        {4, 1, {2, 4, 3, 1, 0}},
        {4, -1, {0, 1, 3, 4, 2}},
    };
    for (const Case& c : cases) {
        std::vector<GoodsManager::Rated> rated;
        for (size_t i = 0; i < goods.size(); ++i)
            rated.push_back({&goods[i], rows[i].quality, rows[i].overall});
        GoodsManager::SortRated(rated, c.sort, c.r, kPlayer);
        std::vector<int32_t> order;
        for (const auto& r : rated) order.push_back(r.goods->index);
        EXPECT_EQ(order, c.order) << "column " << c.sort << " direction " << c.r;
    }
}

// Records equal under every key compare equal both ways, so a sort keeps them where they were.
TEST(GoodsRatings, EqualRecordsCompareEqual) {
    GoodsInfo a(kBase, 50, 10, 2, 0), b(kBase, 50, 10, 2, 1);
    const GoodsManager::Rated x{&a, 1000, 1000}, y{&b, 1000, 1000};
    for (int r : {1, -1}) {
        EXPECT_EQ(GoodsManager::Comparer_Price(x, y, r, 0), 0);
        EXPECT_EQ(GoodsManager::Comparer_Quality(y, x, r, 0), 0);
        EXPECT_EQ(GoodsManager::Comparer_Overall(x, y, r, 0), 0);
        EXPECT_EQ(GoodsManager::Comparer_Quantity(y, x, r, 0), 0);
    }
    EXPECT_EQ(GoodsManager::Comparer_Corporation(x, y, 0), 0);
}

}  // namespace
}  // namespace gunworks::testing
