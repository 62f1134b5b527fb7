#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"
#include "game/making/MakingHelper.h"
#include "game/market/MarketManager.h"

namespace gunworks::testing {
namespace {

using PartValues = MarketManager::PartValues;
using PartRequirements = MarketManager::PartRequirements;

// Row r carries 1, 2, ..., 10 in its performance stats (stat s holds s + 1), 0.5 iron and 1.5
// copper, so each stat an order takes from a row shows by its own value.
PartValues CountingValues() {
    PartValues v{};
    for (auto& row : v) {
        for (int s = 0; s < 10; ++s) row[static_cast<size_t>(s)] = static_cast<float>(s + 1);
        row[10] = 0.5f;
        row[11] = 1.5f;
    }
    return v;
}

// Grade g (0, 1, 2) of every part needs research level `levelOf(g)`.
PartRequirements Levels(int32_t grade1, int32_t grade2, int32_t grade3) {
    PartRequirements r{};
    for (int row = 0; row < 120; ++row)
        r[static_cast<size_t>(row)] = {0, std::array{grade1, grade2, grade3}[row % 3]};
    return r;
}

Order Blank() {
    Order o = MarketManager::ClosedOrder();
    return o;
}

// Which stats a required part sets: damage and fire rate only from the receiver, range from the
// barrel, accuracy from the optics, recoil, weight and 0.8 of both handling stats from every one,
// magazine and reload from none.
TEST(OrderRequirementTest, EachRequiredPartSetsItsStats) {
    const PartValues values = CountingValues();
    struct Case {
        int type;
        std::array<float, 10> expected;
    };
    // Stat s of a row is s + 1: damage 1, fire rate 2, range 3, accuracy 4, recoil 5, sighted 6,
    // hip fire 7, magazine 8, reload 9, weight 10.
    const Case cases[] = {
        {0, {1, 2, 0, 0, 5, 4.8f, 5.6f, 0, 0, 10}},  // receiver
        {1, {0, 0, 3, 0, 5, 4.8f, 5.6f, 0, 0, 10}},  // barrel
        {2, {0, 0, 0, 0, 5, 4.8f, 5.6f, 0, 0, 10}},  // butt
        {3, {0, 0, 0, 0, 5, 4.8f, 5.6f, 0, 0, 10}},  // magazine
        {4, {0, 0, 0, 4, 5, 4.8f, 5.6f, 0, 0, 10}},  // optics
        {5, {0, 0, 0, 0, 5, 4.8f, 5.6f, 0, 0, 10}},  // grip
    };
    for (const Case& c : cases) {
        Order o = Blank();
        const int32_t row = MakingHelper::PartsStartLength[c.type][0];
        MarketManager::AddRequiredPart(o, c.type, row, values);
        for (int s = 0; s < 10; ++s)
            EXPECT_FLOAT_EQ(o.requirement[static_cast<size_t>(s)], c.expected[static_cast<size_t>(s)])
                << "type " << c.type << " stat " << s;
        EXPECT_FLOAT_EQ(o.ai_resource[0], 0.5f) << "type " << c.type;
        EXPECT_FLOAT_EQ(o.ai_resource[1], 1.5f) << "type " << c.type;
    }
}

// The candidates of a type are its rows, last first, whose level lies within two below the world's
// technology and not above it.
TEST(OrderRequirementTest, CandidatesAreTheTypesRowsNearTheWorldsTechnology) {
    struct Case {
        const char* what;
        PartRequirements levels;
        int type;
        int32_t c;
        std::vector<int32_t> rows;
    };
    const Case cases[] = {
        {"technology 0: only level 0", Levels(0, 1, 2), 5, 0, {87, 84, 81}},
        {"technology 2: levels 0 to 2", Levels(0, 1, 2), 5, 2, {89, 88, 87, 86, 85, 84, 83, 82, 81}},
        {"technology 4: levels 2 to 4", Levels(0, 3, 5), 2, 4, {46, 43, 40, 37}},
        {"no grade in reach", Levels(5, 6, 7), 1, 2, {}},
        {"the receiver's first rows", Levels(0, 9, 9), 0, 1, {15, 12, 9, 6, 3, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarketManager::RequiredPartCandidates(c.type, c.c, c.levels), c.rows) << c.what;
}

// An order from the draws: the focus 0..6, the butt, optics or grip left free, one row in reach for
// every other main type, and a requirement that is the base plus what those rows set.
TEST(OrderRequirementTest, ADrawnOrderRequiresRowsInReachAndSumsThem) {
    const PartValues values = CountingValues();
    const PartRequirements levels = Levels(0, 2, 4);
    std::set<int32_t> focuses, frees;
    engine::Random random(77);
    for (int draw = 0; draw < 400; ++draw) {
        const Order o = MarketManager::DrawOrder(random, 7, 3, 60, values, levels);
        ASSERT_TRUE(o.open);
        EXPECT_EQ(o.orderQuantity, 60);
        EXPECT_EQ(o.remainOrder, 60);
        ASSERT_TRUE(o.currentFocus >= 0 && o.currentFocus <= 6) << o.currentFocus;
        ASSERT_TRUE(o.clientName >= 0 && o.clientName < 7) << o.clientName;
        focuses.insert(o.currentFocus);

        Order expected = Blank();
        expected.requirement = {0, 0, 0, 0, 0, 0, 0, 10, 10, 3};
        int freeTypes = 0;
        for (int t = 0; t < 6; ++t) {
            const int32_t row = o.requirement_PartsNum[static_cast<size_t>(t)];
            if (row == -1) {
                ++freeTypes;
                frees.insert(t);
                continue;
            }
            const int32_t first = MakingHelper::PartsStartLength[t][0];
            ASSERT_TRUE(row >= first && row < first + MakingHelper::PartsStartLength[t][1]) << row;
            // Technology 3 reaches the grades of levels 1 to 3, that is grade 2 alone.
            EXPECT_EQ(row % 3, 1) << "type " << t << " row " << row;
            MarketManager::AddRequiredPart(expected, t, row, values);
        }
        EXPECT_EQ(freeTypes, 1);
        for (int s = 0; s < 10; ++s)
            EXPECT_FLOAT_EQ(o.requirement[static_cast<size_t>(s)],
                            expected.requirement[static_cast<size_t>(s)]);
        EXPECT_FLOAT_EQ(o.ai_resource[0], 2.5f);
        EXPECT_FLOAT_EQ(o.ai_resource[1], 7.5f);
    }
    EXPECT_EQ(focuses, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(frees, (std::set<int32_t>{2, 4, 5}));
}

// A type with no grade in reach keeps row 0 and adds nothing: only the base and whatever other
// types reach remain.
TEST(OrderRequirementTest, ATypeOutOfReachAddsNothing) {
    PartRequirements levels = Levels(0, 0, 0);
    // Barrels need level 9 at every grade.
    for (int row = 18; row < 36; ++row) levels[static_cast<size_t>(row)][1] = 9;
    engine::Random random(5);
    const Order o = MarketManager::DrawOrder(random, 7, 0, 20, CountingValues(), levels);
    EXPECT_EQ(o.requirement_PartsNum[1], 0);
    EXPECT_FLOAT_EQ(o.requirement[2], 0.0f) << "range comes from the barrel alone";
    EXPECT_FLOAT_EQ(o.requirement[0], 1.0f) << "the receiver still sets damage";
}

// The same generator state gives the same order, draw for draw; the generator moves on by the draws
// the order took, so the next order differs.
TEST(OrderRequirementTest, TheSameSeedGivesTheSameOrders) {
    const PartValues values = CountingValues();
    const PartRequirements levels = Levels(0, 0, 1);
    engine::Random a(2024), b(2024);
    std::vector<Order> first, second;
    for (int i = 0; i < 5; ++i) {
        first.push_back(MarketManager::DrawOrder(a, 7, 1, 20, values, levels));
        second.push_back(MarketManager::DrawOrder(b, 7, 1, 20, values, levels));
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.GetState(), b.GetState());
    bool anyDiffers = false;
    for (int i = 1; i < 5; ++i) anyDiffers |= !(first[static_cast<size_t>(i)] == first[0]);
    EXPECT_TRUE(anyDiffers);
}

TEST(WorldAverageTechTest, TheRivalsAverageLevelTruncated) {
    struct Case {
        std::vector<int32_t> techs;
        int32_t rivals;
        int32_t expected;
    };
    const Case cases[] = {
        {{}, 0, 0},          // no rivals
        {{0, 0, 0}, 3, 0},   // every rival at 0
        {{7}, 1, 0},         // 0.875 truncates to 0
        {{8, 9, 10}, 3, 1},  // 27 / 24
        {{80, 80, 80, 80, 80}, 5, 10},
        {{40, 40, 80}, 2, 5},  // only the first two records count
        {{16}, 2, 1},          // a missing record counts 0: 16 / 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarketManager::WorldAverageTech(c.techs, c.rivals), c.expected) << c.rivals << " rivals";
}

TEST(OrderQuantityTest, TwentyPerOrderSoFarAndPerCompany) {
    EXPECT_EQ(MarketManager::OrderQuantity(0, 3), 80);
    EXPECT_EQ(MarketManager::OrderQuantity(1, 3), 100);
    EXPECT_EQ(MarketManager::OrderQuantity(2, 3), 120);
    EXPECT_EQ(MarketManager::OrderQuantity(0, 0), 20);
}

}  // namespace
}  // namespace gunworks::testing
