/*
 * Checks when coroutines resume, stop and release their locals, using a clock that advances only
 * when a test asks. Start runs a body up to its first wait; after that, Update resumes whatever is
 * due. The small coroutines here report through references to the test's locals, so those locals
 * must outlive any further resume.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routines/Scheduler.h"

using namespace engine;

namespace {

// Drives a scheduler at 60 frames a second, as the headless loop does.
struct Frames {
    Scheduler scheduler;
    int frame = 0;
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            // Time is divided out of the frame count rather than summed, so rounding does not
            // build up: frame 12 gives 0.2 s.
            scheduler.Update(frame / 60.0);
        }
    }
};

Routine Loading(std::vector<std::string>& log, Frames& f) {
    for (int i = 0; i < 5; ++i) {
        log.push_back(std::to_string(i) + "@" + std::to_string(f.frame));
        co_await WaitSeconds(0.2f);
    }
    log.push_back("done@" + std::to_string(f.frame));
}

Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Routine Guarded(bool& destroyed, int& steps) {
    // Lives in the coroutine's frame. The loop below never ends, so the flag is set only when that
    // frame is destroyed.
    Guard g{&destroyed};
    for (;;) {
        ++steps;
        co_await WaitSeconds(1.0f);
    }
}

}  // namespace

TEST(Scheduler, WaitSecondsResumesAtTheFirstFrameThatReachesIt) {
    Frames f;
    std::vector<std::string> log;
    f.scheduler.Start(Loading(log, f));
    // The first step runs in Start, in the same frame.
    ASSERT_EQ(log, std::vector<std::string>{"0@0"});
    f.Run(60);
    // 0.2 s at 1/60 s is exactly 12 frames however the time sums round.
    EXPECT_EQ(log, (std::vector<std::string>{"0@0", "1@12", "2@24", "3@36", "4@48", "done@60"}));
    EXPECT_EQ(f.scheduler.Count(), 0u);
}

TEST(Scheduler, NextFrameRunsOncePerFrameAndNeverInTheFrameItWasStarted) {
    Frames f;
    int n = 0;
    f.scheduler.Start(Counter(n));
    EXPECT_EQ(n, 1);
    f.Run(3);
    EXPECT_EQ(n, 4);
}

TEST(Scheduler, StopWhileWaitingFreesTheFrameAndStopAllByOwner) {
    Frames f;
    bool destroyedA = false, destroyedB = false, destroyedC = false;
    int a = 0, b = 0, c = 0;
    int ownerX = 0, ownerY = 0;
    RoutineHandle ha = f.scheduler.Start(Guarded(destroyedA, a), &ownerX);
    f.scheduler.Start(Guarded(destroyedB, b), &ownerX);
    f.scheduler.Start(Guarded(destroyedC, c), &ownerY);
    EXPECT_TRUE(f.scheduler.Stop(ha));
    EXPECT_TRUE(destroyedA);
    EXPECT_FALSE(f.scheduler.Stop(ha));  // already gone
    EXPECT_FALSE(f.scheduler.IsRunning(ha));
    f.scheduler.StopAll(&ownerX);
    EXPECT_TRUE(destroyedB);
    EXPECT_FALSE(destroyedC);
    // The wait begun at frame 0 ends at frame 60, raising c from 1 to 2; the next one would end
    // about a second later.
    f.Run(61);
    EXPECT_EQ(c, 2);
    // Needed before the test returns: the flags are declared after f and so die first, while
    // Guard's destructor still writes through its pointer.
    f.scheduler.StopAll();
    EXPECT_TRUE(destroyedC);
    EXPECT_EQ(f.scheduler.Count(), 0u);
}

namespace {
Routine StopsItself(Scheduler& s, RoutineHandle& self, int& after) {
    // Lets Start return and the test store the handle before self is read.
    co_await NextFrame();
    s.Stop(self);
    ++after;  // the body goes on to its next wait, then ends
    co_await NextFrame();
    ++after;
}

Routine Child(std::vector<std::string>& log, const char* name) {
    log.push_back(std::string(name) + " first");
    co_await NextFrame();
    log.push_back(std::string(name) + " second");
}

Routine Parent(Scheduler& s, std::vector<std::string>& log) {
    log.push_back("parent");
    co_await NextFrame();
    s.Start(Child(log, "child"));
    log.push_back("parent after start");
    co_await NextFrame();
    log.push_back("parent end");
}

Routine StopsEveryone(Scheduler& s, std::vector<std::string>& log) {
    co_await NextFrame();
    log.push_back("stopper");
    s.StopAll();
    co_await NextFrame();
    log.push_back("stopper survived");
}
}  // namespace

TEST(Scheduler, ARoutineStoppingItselfEndsAtItsNextWait) {
    Frames f;
    RoutineHandle self;
    int after = 0;
    self = f.scheduler.Start(StopsItself(f.scheduler, self, after));
    f.Run(5);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(f.scheduler.IsRunning(self));
}

TEST(Scheduler, ResumesInStartOrderAndStartedRoutinesRunTheirFirstStepAtOnce) {
    Frames f;
    std::vector<std::string> log;
    f.scheduler.Start(Parent(f.scheduler, log));
    f.scheduler.Start(Child(log, "other"));
    f.Run(3);
    // Frame 1 resumes the parent, whose Start runs the child's first part in place, and then
    // "other". Frame 2 ends parent and child: the child is not resumed again in the frame that
    // started it.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "other first", "child first", "parent after start",
                                             "other second", "parent end", "child second"}));
}

TEST(Scheduler, StopAllFromInsideARoutineStopsTheOthersAndItself) {
    Frames f;
    std::vector<std::string> log;
    // Started first, so it resumes ahead of "late" in frame 1, and StopAll ends that routine
    // before it can log its second line.
    f.scheduler.Start(StopsEveryone(f.scheduler, log));
    f.scheduler.Start(Child(log, "late"));
    f.Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"late first", "stopper"}));
    EXPECT_EQ(f.scheduler.Count(), 0u);
}

namespace {
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken step");
}
}  // namespace

TEST(Scheduler, AnErrorInARoutineReachesTheLoopAndTheRoutineEnds) {
    Frames f;
    f.scheduler.Start(Throws());
    EXPECT_THROW(f.Run(1), std::runtime_error);
    EXPECT_EQ(f.scheduler.Count(), 0u);
    // No routine is left to throw, so another update must pass quietly.
    f.Run(1);
}

TEST(Scheduler, WaitUntilChecksFromTheNextFrame) {
    Frames f;
    bool ready = true;
    int resumed = 0;
    auto r = [](bool& ready, int& resumed) -> Routine {
        co_await WaitUntil([&] { return ready; });
        ++resumed;
    };
    f.scheduler.Start(r(ready, resumed));
    EXPECT_EQ(resumed, 0);
    // Cleared before the first frame: the condition being true at Start must not have counted.
    ready = false;
    f.Run(2);
    EXPECT_EQ(resumed, 0);
    ready = true;
    f.Run(1);
    EXPECT_EQ(resumed, 1);
}
