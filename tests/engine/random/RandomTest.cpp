#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"

using namespace engine;

// Golden values from an independent implementation of SplitMix64 seeding and xoshiro128**:
// a save or a replay made on one machine must play out the same on another.
TEST(Random, SameSeedSameSequenceEverywhere) {
    struct Case {
        int32_t seed;
        uint32_t first[5];
    };
    const Case cases[] = {
        {0, {0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405, 0x5c95a8da}},
        {12345, {0x89f4befd, 0x94e95a78, 0x7a8293bc, 0xf0f3ccf8, 0x4b9122d4}},
        {-1, {0x13bdbe29, 0x894d4f2d, 0xa2d85227, 0x68a9dbc8, 0x013843e3}},
    };
    for (const Case& c : cases) {
        Random r(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(r.NextU32(), expected) << c.seed;
    }
}

TEST(Random, StateCanBeSavedAndRestored) {
    Random r(99);
    for (int i = 0; i < 10; ++i) r.NextU32();
    Random::State saved = r.GetState();
    uint32_t next[3] = {r.NextU32(), r.NextU32(), r.NextU32()};
    Random other(1);
    other.SetState(saved);
    for (uint32_t v : next) EXPECT_EQ(other.NextU32(), v);

    other.SetState({});  // an all-zero state would be stuck at zero
    Random zero(0);
    EXPECT_EQ(other.NextU32(), zero.NextU32());
}

TEST(Random, IntRangeIsHalfOpenAndReachesEveryValue) {
    Random r(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, -5), 5);
    EXPECT_EQ(r.Range(9, 10), 9);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.Range(INT32_MIN, INT32_MAX);  // the widest span does not overflow
        ASSERT_LT(v, INT32_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // Value() is (24 random bits) / (2^24 - 1), so a long run comes within 0.001 of both ends.
    Random r(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(-2.5f, 7.25f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 7.25f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    float swapped = r.Range(5.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 5.0f);
}
