#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

class Scheduler;
class Scene;

// One frame of the game, the same for the window and for a headless run:
//   1. the clock starts the frame,
//   2. input is collected (the front end's events, or a script's injected touches),
//   3. the per-frame steps of every registered updatable run, in registration order,
//   4. routines whose wait is over resume,
//   5. input is dispatched to the widgets (press, drag, release, click),
//   6. the scene removes the nodes destroyed during the frame.
class FrameLoop {
  public:
    using Step = std::function<void(float deltaSeconds)>;
    using Hook = std::function<void()>;

    FrameLoop(Clock& clock, Scheduler& scheduler, Scene& scene);

    void SetInputCollector(Hook collect) { collect_ = std::move(collect); }
    void SetInputDispatcher(Hook dispatch) { dispatch_ = std::move(dispatch); }
    // Returns an id for RemoveUpdatable. A step added during a frame first runs in the next frame; a
    // step removed during a frame does not run again.
    int AddUpdatable(Step step);
    void RemoveUpdatable(int id);

    void RunFrame();
    uint64_t FrameCount() const { return frames_; }
    Clock& GetClock() const { return clock_; }
    Scheduler& GetScheduler() const { return scheduler_; }
    Scene& GetScene() const { return scene_; }

  private:
    struct Entry {
        int id;
        Step step;
    };
    Clock& clock_;
    Scheduler& scheduler_;
    Scene& scene_;
    Hook collect_, dispatch_;
    std::vector<Entry> steps_;
    int nextId_ = 1;
    uint64_t frames_ = 0;
};

}  // namespace engine
