#include "engine/routines/Scheduler.h"

#include <vector>

namespace engine {

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = std::move(wait);
    if (p.wait.kind == RoutineWait::Kind::Seconds)
        p.wait.until = (p.scheduler ? p.scheduler->Now() : 0.0) + seconds;
}
}  // namespace detail

Scheduler::~Scheduler() {
    // One at a time: a routine's locals may stop or start routines while its frame is freed.
    while (!entries_.empty()) Finish(entries_.begin()->first);
}

RoutineHandle Scheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    const uint64_t id = nextId_++;
    entries_[id] = Entry{h, owner};
    Resume(id);
    return RoutineHandle{id};
}

bool Scheduler::Stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return false;
    if (it->second.running) {
        // Its frame is executing: it ends when it next suspends.
        it->second.stopRequested = true;
        return true;
    }
    Finish(handle.id);
    return true;
}

void Scheduler::StopAll(const void* owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, e] : entries_)
        if (e.owner == owner) ids.push_back(id);
    for (uint64_t id : ids) Stop({id});
}

void Scheduler::StopAll() {
    std::vector<uint64_t> ids;
    for (auto& [id, e] : entries_) ids.push_back(id);
    for (uint64_t id : ids) Stop({id});
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.id);
    return it != entries_.end() && !it->second.stopRequested;
}

void Scheduler::SetNow(double now) {
    if (now > now_) now_ = now;
}

void Scheduler::Update(double now) {
    SetNow(now);
    ++frame_;
    // Routines started during this update run their first step in Start and wait for the next frame.
    std::vector<uint64_t> ids;
    ids.reserve(entries_.size());
    for (auto& [id, e] : entries_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.running || it->second.readyFrame > frame_) continue;
        auto& wait = it->second.handle.promise().wait;
        bool due = false;
        switch (wait.kind) {
            case RoutineWait::Kind::Start:
            case RoutineWait::Kind::NextFrame:
                due = true;
                break;
            // A small tolerance, so 12 frames of 1/60 s end a 0.2 s wait however the sum rounds.
            case RoutineWait::Kind::Seconds:
                due = now_ + 1e-6 >= wait.until;
                break;
            case RoutineWait::Kind::Until:
                due = !wait.condition || wait.condition();
                break;
        }
        // The condition may have stopped this very routine.
        it = entries_.find(id);
        if (due && it != entries_.end() && !it->second.stopRequested) Resume(id);
    }
}

void Scheduler::Resume(uint64_t id) {
    auto it = entries_.find(id);
    Routine::Handle h = it->second.handle;
    it->second.running = true;
    h.resume();
    // The routine may have started others (entries_ may have grown): look it up again.
    it = entries_.find(id);
    it->second.running = false;
    it->second.readyFrame = frame_ + 1;
    if (h.done() || it->second.stopRequested) {
        std::exception_ptr error = h.promise().error;
        Finish(id);
        if (error) std::rethrow_exception(error);
    }
}

void Scheduler::Finish(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Routine::Handle h = it->second.handle;
    entries_.erase(it);
    // Destroying the frame runs the destructors of its locals, which may stop or start routines.
    h.destroy();
}

}  // namespace engine
