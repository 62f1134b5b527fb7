#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/format/Format.h"

using namespace engine;

// Every display pattern the game uses, with the values its screens show.
TEST(Format, NumberPatterns) {
    struct Case {
        const char* pattern;
        float value;
        const char* text;
    } cases[] = {
        // Readout changes: at most two decimals, the sign from the number.
        {"{0:0.##}", 0.5f, "0.5"},
        {"{0:0.##}", -2.0f, "-2"},
        {"{0:0.##}", 2.675f, "2.68"},  // 7 digits first: 2.675000, then the half goes up
        {"{0:0.##}", -2.675f, "-2.68"},
        {"{0:0.##}", 1.005f, "1.01"},
        {"{0:0.##}", 0.004f, "0"},
        {"{0:0.##}", -0.004f, "0"},  // rounds to zero: no sign
        {"{0:0.##}", -0.005f, "-0.01"},
        {"{0:0.##}", 99.999f, "100"},
        {"{0:0.##}", 123456789.0f, "123456800"},  // only 7 significant digits of a float are shown
        {"{0:0.##}", 0.1f + 0.2f, "0.3"},
        {"{0:0.###}", 1.2345f, "1.235"},
        {"{0:0.###}", 3.0f, "3"},
        {"{0:0.####}", 1.23456f, "1.2346"},
        {"{0:0.####}", 0.00005f, "0.0001"},
        {"0.##", 12.1f, "12.1"},
        // Short numbers' two decimals: value / 1000^k of the int, as a float.
        {"F2", 1500 / 1000.0f, "1.50"},
        {"F2", 12345 / 1000.0f, "12.35"},
        {"F2", 999999 / 1000.0f, "1000.00"},
        {"F2", 1999 / 1000.0f, "2.00"},
        {"F2", 2147483647.0f / 1e9f, "2.15"},
        {"F2", 0.125f, "0.13"},
        {"F2", -0.125f, "-0.13"},
        // Fixed decimals: coordinates, difficulty, percentages in event texts.
        {"{0:F1}", 12.25f, "12.3"},
        {"{0:F1}", -12.25f, "-12.3"},
        {"{0:F1}", 0.0f, "0.0"},
        {"F1", -0.04f, "0.0"},
        {"F0", 137.5f, "138"},
        {"F0", 2.5f, "3"},
        {"F0", -2.5f, "-3"},
        {"F0", 100.0f, "100"},
        {"F0", 0.49999997f, "1"},  // reads as 0.5000000 with 7 digits
        {"F0", 1e20f, "100000000000000000000"},
        // Percentages.
        {"P0", 0.256f, "26%"},
        {"P0", 0.255f, "26%"},
        {"{0:P0}", -0.5f, "-50%"},
        {"P0", 12.345f, "1,235%"},
        {"P0", 0.0f, "0%"},
        {"P1", 0.0125f, "1.3%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(Format, DoublesUseFifteenDigitsAndIntegersAreExact) {
    EXPECT_EQ(FormatMaxDecimals(0.1 + 0.2, 2), "0.3");
    EXPECT_EQ(FormatMaxDecimals(2.675, 2), "2.68");
    EXPECT_EQ(FormatFixed(0.125, 2), "0.13");
    EXPECT_EQ(FormatFixed(123456789.125, 2), "123456789.13");
    EXPECT_EQ(FormatMaxDecimals(int64_t{2147483647} * 3, 3), "6442450941");
    EXPECT_EQ(FormatMaxDecimals(-40, 3), "-40");
    EXPECT_EQ(FormatPercent(0.256f, 0, Culture::Invariant), "26 %");
    EXPECT_EQ(FormatPercent(0.256f, 0, Culture::Korean), "26%");
}

TEST(Format, NonFiniteValuesAndBadPatterns) {
    EXPECT_EQ(FormatMaxDecimals(std::numeric_limits<float>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<float>::infinity(), 1), "-Infinity");
    EXPECT_EQ(FormatPercent(std::numeric_limits<double>::infinity(), 0), "Infinity");
    EXPECT_THROW(FormatNumber("{0:N2}", 1.0f), std::invalid_argument);
    EXPECT_THROW(FormatNumber("0.#0", 1.0f), std::invalid_argument);
}

TEST(Format, Durations) {
    struct Case {
        double seconds;
        const char* mmss;
        const char* hhmmss;
    } cases[] = {
        {250, "04:10", "00:04:10"},
        {4000, "06:40", "01:06:40"},  // minutes within the hour
        {3700, "01:40", "01:01:40"},
        {90061, "01:01", "01:01:01"},  // a day, an hour, a minute and a second: the day is not shown
        {0, "00:00", "00:00:00"},
        {4.7, "00:04", "00:00:04"},      // seconds are whole seconds of the span
        {59.9996, "01:00", "00:01:00"},  // the span is rounded to the millisecond first
        {-5, "00:05", "00:00:05"},
        {std::nan(""), "00:00", "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMinutesSeconds(c.seconds), c.mmss) << c.seconds;
        EXPECT_EQ(FormatHoursMinutesSeconds(c.seconds), c.hhmmss) << c.seconds;
    }
    // Far out of range: saturates instead of overflowing.
    EXPECT_EQ(FormatHoursMinutesSeconds(1e300).size(), 8u);
    EXPECT_EQ(FormatMinutesSeconds(-std::numeric_limits<double>::infinity()).size(), 5u);
}

// A countdown rewrites its label only when this number changes, so the same number must always
// mean the same text, also at the millisecond rounding edges and on both sides of zero.
TEST(Format, SpanWholeSecondsChangesWhenTheSpanTextsDo) {
    EXPECT_EQ(SpanWholeSeconds(59.9994), 59);
    EXPECT_EQ(SpanWholeSeconds(59.9995), 60);
    EXPECT_EQ(SpanWholeSeconds(-61.2), 61);
    EXPECT_EQ(SpanWholeSeconds(std::nan("")), 0);
    for (double start : {-2.5, 3597.5}) {
        double previous = start;
        for (int i = 1; i <= 50000; ++i) {
            const double value = start + i * 1e-4;
            if (SpanWholeSeconds(value) == SpanWholeSeconds(previous)) {
                ASSERT_EQ(FormatMinutesSeconds(value), FormatMinutesSeconds(previous)) << value;
                ASSERT_EQ(FormatHoursMinutesSeconds(value), FormatHoursMinutesSeconds(previous)) << value;
            }
            previous = value;
        }
    }
}

TEST(Format, DatesAndTwelveHourTimes) {
    struct Case {
        LocalDateTime dt;
        Culture culture;
        const char* shortDateTime;
        const char* time12;
    } cases[] = {
        {{2026, 12, 23, 15, 5, 9}, Culture::EnglishUS, "12/23/2026 3:05 PM", "03:05 PM"},
        {{2026, 12, 23, 15, 5, 9}, Culture::Korean, "2026-12-23 오후 3:05", "03:05 오후"},
        {{2026, 12, 23, 15, 5, 9}, Culture::Invariant, "12/23/2026 15:05", "03:05 PM"},
        {{2027, 1, 2, 0, 7, 0}, Culture::EnglishUS, "1/2/2027 12:07 AM", "12:07 AM"},
        {{2027, 1, 2, 0, 7, 0}, Culture::Korean, "2027-01-02 오전 12:07", "12:07 오전"},
        {{2027, 1, 2, 12, 0, 0}, Culture::EnglishUS, "1/2/2027 12:00 PM", "12:00 PM"},
        {{2027, 1, 2, 11, 59, 0}, Culture::Korean, "2027-01-02 오전 11:59", "11:59 오전"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatShortDateTime(c.dt, c.culture), c.shortDateTime);
        EXPECT_EQ(FormatTime12(c.dt, c.culture), c.time12);
    }
}

TEST(Format, CultureNames) {
    EXPECT_EQ(CultureFromLocaleName("ko_KR.UTF-8"), Culture::Korean);
    EXPECT_EQ(CultureFromLocaleName("ko"), Culture::Korean);
    EXPECT_EQ(CultureFromLocaleName("KO-kr"), Culture::Korean);
    EXPECT_EQ(CultureFromLocaleName("ko@euro"), Culture::Korean);
    EXPECT_EQ(CultureFromLocaleName("kok"), Culture::EnglishUS);
    EXPECT_EQ(CultureFromLocaleName("kok_IN"), Culture::EnglishUS);
    EXPECT_EQ(CultureFromLocaleName("kos_FM"), Culture::EnglishUS);
    EXPECT_EQ(CultureFromLocaleName("en-US"), Culture::EnglishUS);
    EXPECT_EQ(CultureFromLocaleName("C"), Culture::Invariant);
}
