/*
 * Pins down how floats and doubles become int32 values or shorter decimals, and which texts are
 * accepted as numbers. Out-of-range input is treated in two ways: the conversions clamp to the
 * nearest int32 limit and give 0 for NaN, while the parsers return nullopt. Each table row holds
 * an input and its exact expected result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/format/Numbers.h"

using namespace engine;

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and truncation drops the fraction
// towards zero. 2147483520 is the largest float below 2^31, so it must come through unclamped.
TEST(Numbers, RoundHalfEvenAndTruncateSaturate) {
    struct Case {
        float in;
        int32_t even, trunc;
    } cases[] = {
        {2.5f, 2, 2},
        {3.5f, 4, 3},
        {-2.5f, -2, -2},
        {-3.5f, -4, -3},
        {0.49999997f, 0, 0},
        {-1.9f, -2, -1},
        {1.9f, 2, 1},
        {0.0f, 0, 0},
        {1e10f, kMax, kMax},
        {-1e10f, kMin, kMin},
        {kNaN, 0, 0},
        {kInf, kMax, kMax},
        {-kInf, kMin, kMin},
        {2147483520.0f, 2147483520, 2147483520},
        {-2147483648.0f, kMin, kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.in), c.even) << c.in;
        EXPECT_EQ(Truncate(c.in), c.trunc) << c.in;
    }
    // Doubles reach the int32 edges exactly.
    EXPECT_EQ(RoundHalfEven(2147483646.5), 2147483646);
    // Rounds to the limit without clamping; likewise -2147483648.9 truncates into range.
    EXPECT_EQ(RoundHalfEven(2147483647.4), kMax);
    EXPECT_EQ(Truncate(-2147483648.9), kMin);
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

TEST(Numbers, RoundToSignificantDecidesOnTheBinaryValue) {
    EXPECT_EQ(RoundToSignificant(123456789.0f, 7), 123456800.0);  // the float is 123456792
    EXPECT_EQ(RoundToSignificant(2.675f, 7), 2.675);              // 2.67499995... reads as 2.675000
    EXPECT_EQ(RoundToSignificant(0.1f, 7), 0.1);
    EXPECT_EQ(RoundToSignificant(2.675, 2), 2.7);
    // Leading zeros do not count as digits: 1, 2 and 3 are kept.
    EXPECT_EQ(RoundToSignificant(-0.00012345, 3), -0.000123);
    EXPECT_EQ(RoundToSignificant(0.0, 7), 0.0);
}

// Spaces around the number, a plus sign and leading zeros are fine; anything left over after the
// digits refuses the whole text.
TEST(Numbers, ParseIntAcceptsOnlyWholeInRangeNumbers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"42", 42},         {" -7 ", -7},         {"+3", 3},
        {"007", 7},         {"2147483647", kMax}, {"-2147483648", kMin},
        {"2147483648", {}}, {"-2147483649", {}},  {"99999999999999999999999", {}},
        {"", {}},           {"   ", {}},          {"12a", {}},
        {"1,000", {}},      {"--1", {}},          {"+", {}},
        {"1.5", {}},        {"0x10", {}},         {"1 2", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, ParseFloatRejectsJunkAndOverflow) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"1.5", 1.5f}, {"-0.25", -0.25f}, {".5", 0.5f}, {"-.5", -0.5f}, {"1e3", 1000.0f}, {" 2 ", 2.0f},
        {"+4", 4.0f},  {"inf", {}},       {"nan", {}},  {"-inf", {}},   {"1e39", {}},     {"abc", {}},
        {"1.5x", {}},  {"", {}},          {".", {}},    {"+-1", {}},    {"1,5", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
    // 1e39 is above the float maximum of about 3.4e38 but fits a double; 1e400 fits neither.
    EXPECT_EQ(ParseDouble("1e39"), 1e39);
    EXPECT_EQ(ParseDouble("1e400"), std::nullopt);
}
