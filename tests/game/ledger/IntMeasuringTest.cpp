/*
 * Checks how whole numbers become short text and how big integers are scaled by a decimal. The int
 * path rounds to two places, while the big-integer path cuts the extra digits off. The decimal
 * tests fix the range that Parse accepts and the products made from its result.
 */
#include <gtest/gtest.h>

#include "game/ledger/IntMeasuring.h"

namespace gunworks {
namespace {

TEST(IntMeasuringTest, IntConversionTable) {
    struct Case {
        int32_t num;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},          {-5000, "-5000"},        {-2147483647 - 1, "-2147483648"},
        {1000, "1.00K"},    {1500, "1.50K"},       {12345, "12.35K"},       {999999, "1000.00K"},
        {1000000, "1.00M"}, {2350000, "2.35M"},    {999999967, "1000.00M"}, {999999968, "1.00G"},
        {1999, "2.00K"},    {2147483647, "2.15G"}, {1005, "1.01K"},
    };
    // 999999 stays in K as 1000.00K because the unit is picked before the rounding. 999999967 and
    // 999999968 part at a float boundary: floats there lie 64 apart, so the first becomes
    // 999999936 and the second 1000000000.
    for (const Case& c : cases) EXPECT_EQ(IntMeasuring::IntConversion(c.num), c.text) << c.num;
}

TEST(IntMeasuringTest, ConversionIsExactAndTruncates) {
    mpz_class thousand14;
    // 1000^14 is 10^42, the first value shown as MAX; one less still fits the X unit.
    mpz_ui_pow_ui(thousand14.get_mpz_t(), 1000, 14);
    struct Case {
        mpz_class n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-123456, "-123456"},
        {999, "999"},
        {1999, "1.99K"},
        {999999, "999.99K"},
        {1000000, "1.00M"},
        {mpz_class("2147483647"), "2.14G"},
        {thousand14 - 1, "999.99X"},
        {thousand14, "MAX"},
    };
    for (const Case& c : cases) EXPECT_EQ(IntMeasuring::Conversion(c.n), c.text) << c.n.get_str();
}

TEST(IntMeasuringTest, DecimalMultiplyTruncatesTowardZero) {
    struct Case {
        const char* n;
        const char* deci;
        const char* product;
    } cases[] = {
        {"10", "0.25", "2"},
        {"-10", "0.25", "-2"},
        {"10", "-0.25", "-2"},
        {"7", "1.5", "10"},
        {"123456789012345678901234567890", "79228162514264337593543950335", /* 2^96 - 1 */
         "9781254543359367270846859965809479057038566663887345743150"},
        {"3", "0.0000000000000000000000000001", "0"},
    };
    for (const Case& c : cases) {
        auto d = Decimal::Parse(c.deci);
        ASSERT_TRUE(d) << c.deci;
        // -10 x 0.25 is -2.5 and must give -2, where rounding down would give -3.
        EXPECT_EQ(IntMeasuring::DecimalMultiply(mpz_class(c.n), *d).get_str(), c.product)
            << c.n << " x " << c.deci;
    }
}

TEST(IntMeasuringTest, DecimalParseRejectsWhatDoesNotFit) {
    // 79228162514264337593543950336 is 2^96, one more than three 32-bit words can hold.
    for (const char* bad :
         {"", "-", "1.2.3", "1e5", "0.00000000000000000000000000001", "79228162514264337593543950336", "12a"})
        EXPECT_FALSE(Decimal::Parse(bad)) << bad;
    auto d = Decimal::Parse("-4294967296.5");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->negative);
    EXPECT_EQ(d->scale, 1);
    EXPECT_EQ(d->lo, 5u);  // 42949672965 = 10 * 2^32 + 5
    EXPECT_EQ(d->mid, 10u);
    EXPECT_EQ(d->hi, 0u);
}

}  // namespace
}  // namespace gunworks
