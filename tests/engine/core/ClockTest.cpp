/*
 * Checks that calendar dates convert to ticks and back without loss, and that a fixed-step clock
 * depends on nothing but its step, its seed and the number of BeginFrame calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using namespace engine;

TEST(Clock, CalendarConversionRoundTrips) {
    EXPECT_EQ(TicksFromDateTime({1970, 1, 1, 0, 0, 0}), kUnixEpochTicks);
    struct Case {
        LocalDateTime t;
    } cases[] = {{{1, 1, 1, 0, 0, 0}},
                 {{2000, 2, 29, 23, 59, 59}},
                 {{2024, 12, 31, 12, 0, 1}},
                 {{2100, 3, 1, 0, 0, 0}}};
    for (auto& c : cases) EXPECT_EQ(DateTimeFromTicks(TicksFromDateTime(c.t)), c.t);
    // 10'000'000 ticks are one second, so the carry runs from the seconds up to the year.
    EXPECT_EQ(DateTimeFromTicks(TicksFromDateTime({2023, 12, 31, 23, 59, 59}) + 10'000'000),
              (LocalDateTime{2024, 1, 1, 0, 0, 0}));
}

TEST(Clock, ASeedFixesEveryClockDerivedValue) {
    FixedStepClock a(1.0f / 60.0f, 12345), b(1.0f / 60.0f, 12345);
    for (int i = 0; i < 30; ++i) a.BeginFrame();
    // A seed taken from the low 32 bits of the tick counter is the seed itself, at any frame.
    EXPECT_EQ(static_cast<int32_t>(a.NowTicks()), 12345);
    // Clock a has run 30 frames and b none: with a seed the tick counter stands still, while the
    // milliseconds start at the seed and grow by 30/60 s = 500.
    EXPECT_EQ(a.NowTicks(), b.NowTicks());
    EXPECT_EQ(a.MillisecondsSinceStart(), 12345 + 500);
    EXPECT_EQ(b.MillisecondsSinceStart(), 12345);
    EXPECT_EQ(a.LocalNow(), (LocalDateTime{2024, 1, 1, 9, 0, 0}));
    FixedStepClock negative(1.0f / 60.0f, -7);
    EXPECT_EQ(static_cast<int32_t>(negative.NowTicks()), -7);
}

TEST(Clock, FixedStepAdvancesByFramesOnly) {
    FixedStepClock c(0.25f);
    EXPECT_EQ(c.DeltaSeconds(), 0.0f);
    const int64_t t0 = c.NowTicks();
    c.BeginFrame();
    c.BeginFrame();
    EXPECT_EQ(c.DeltaSeconds(), 0.25f);
    EXPECT_DOUBLE_EQ(c.Seconds(), 0.5);
    // Without a seed the ticks do advance: 2 x 0.25 s.
    EXPECT_EQ(c.NowTicks() - t0, 5'000'000);
}
