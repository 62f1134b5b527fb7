/*
 * Runs two frames of a loop whose input, step, routine and dispatch callbacks append to one log,
 * so comparing the log checks their order within a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"

using namespace engine;

TEST(FrameLoop, RunsStepsThenRoutinesThenDispatchThenEndFrame) {
    FixedStepClock clock;
    Scheduler scheduler;
    Scene scene;
    FrameLoop loop(clock, scheduler, scene);
    std::vector<std::string> log;
    Node& doomed = scene.Root().AddChild("Doomed");
    loop.SetInputCollector([&] { log.push_back("input"); });
    // Find already misses the node here, because the step that ran earlier in the same frame
    // called Destroy on it.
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
    // Takes the log as a parameter: a coroutine keeps its parameters in its own frame, while
    // captures would stay in the closure object.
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
    // Removed before it ever ran, so "added" must not show up in the second frame's log.
    loop.RemoveUpdatable(second);
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "step 1", "routine", "dispatch, node gone"}));
    EXPECT_EQ(loop.FrameCount(), 2u);
}
