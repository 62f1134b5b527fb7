#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"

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
    EXPECT_EQ(DateTimeFromTicks(TicksFromDateTime({2023, 12, 31, 23, 59, 59}) + 10'000'000),
              (LocalDateTime{2024, 1, 1, 0, 0, 0}));
}

TEST(Clock, ASeedFixesEveryClockDerivedValue) {
    FixedStepClock a(1.0f / 60.0f, 12345), b(1.0f / 60.0f, 12345);
    for (int i = 0; i < 30; ++i) a.BeginFrame();
    // A seed taken from the low 32 bits of the tick counter is the seed itself, at any frame.
    EXPECT_EQ(static_cast<int32_t>(a.NowTicks()), 12345);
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
    EXPECT_EQ(c.NowTicks() - t0, 5'000'000);
}

TEST(FrameLoop, RunsStepsThenRoutinesThenDispatchThenEndFrame) {
    FixedStepClock clock;
    Scheduler scheduler;
    Scene scene;
    FrameLoop loop(clock, scheduler, scene);
    std::vector<std::string> log;
    Node& doomed = scene.Root().AddChild("Doomed");
    loop.SetInputCollector([&] { log.push_back("input"); });
    loop.SetInputDispatcher(
        [&] { log.push_back(scene.Find("/Doomed") ? "dispatch, node still there" : "dispatch, node gone"); });
    int second = 0;
    loop.AddUpdatable([&](float dt) {
        log.push_back("step " + std::to_string(dt > 0.016f && dt < 0.017f));
        // Added during the frame: first runs next frame.
        if (!second) {
            if (scene.Find("/Doomed")) scene.Destroy(doomed);  // once: the node is freed when the frame ends
            second = loop.AddUpdatable([&](float) { log.push_back("added"); });
        }
    });
    auto r = [](std::vector<std::string>& log) -> Routine {
        for (;;) {
            co_await NextFrame();
            log.push_back("routine");
        }
    };
    scheduler.Start(r(log));
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "step 1", "routine", "dispatch, node gone"}));
    EXPECT_EQ(scene.Find("/Doomed"), nullptr);
    log.clear();
    loop.RemoveUpdatable(second);
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "step 1", "routine", "dispatch, node gone"}));
    EXPECT_EQ(loop.FrameCount(), 2u);
}
