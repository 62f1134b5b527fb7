/*
 * Runs frames over a clock, scheduler and scene held by reference, which must outlive the loop.
 * Removing a step only empties its entry; RunFrame erases empty entries after its step loop, so
 * indices stay valid while steps add or remove others.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>

#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

FrameLoop::FrameLoop(Clock& clock, Scheduler& scheduler, Scene& scene)
    : clock_(clock), scheduler_(scheduler), scene_(scene) {}

int FrameLoop::AddUpdatable(Step step) {
    // Ids are not reused: with 1 and 2 added and 2 removed, the next is 3.
    steps_.push_back({nextId_, std::move(step)});
    return nextId_++;
}

void FrameLoop::RemoveUpdatable(int id) {
    for (auto& e : steps_)
        if (e.id == id) e.step = nullptr;
}

void FrameLoop::RunFrame() {
    clock_.BeginFrame();
    const float dt = clock_.DeltaSeconds();
    scheduler_.SetNow(clock_.Seconds());
    if (collect_) collect_();
    // A step may add or remove steps: run the ones present when the frame began, each by copy.
    const size_t count = steps_.size();
    for (size_t i = 0; i < count && i < steps_.size(); ++i) {
        // The copy keeps the running callable alive if it removes itself or an addition
        // reallocates the vector.
        Step step = steps_[i].step;
        if (step) step(dt);
    }
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [](const Entry& e) { return !e.step; }),
                 steps_.end());
    scheduler_.Update(clock_.Seconds());
    if (dispatch_) dispatch_();
    scene_.EndFrame();
    ++frames_;
}

}  // namespace engine
