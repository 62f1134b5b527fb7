#pragma once
#include <cstddef>
#include <map>

#include "engine/routines/Routine.h"

namespace engine {

// Runs routines on the main loop. Start runs a routine at once up to its first wait; Update, once per
// frame, resumes every routine whose wait is over, in the order they were started. A routine may be
// stopped at any time: while it waits (its frame is freed at once), by itself (it ends at its next
// wait), or by another routine; starting routines from inside a routine is safe too.
class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // `owner` groups routines for StopAll(owner), as a manager stops its own.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    // Returns false when the routine had already finished or been stopped.
    bool Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return entries_.size(); }

    // Resumes due routines. `now` is the frame clock's time in seconds and never goes back.
    void Update(double now);
    double Now() const { return now_; }
    // Sets the time waits started from now on count from (the frame loop does it as a frame begins).
    void SetNow(double now);

  private:
    friend struct detail::WaitAwaiter;
    struct Entry {
        Routine::Handle handle;
        const void* owner = nullptr;
        bool running = false;
        bool stopRequested = false;
        uint64_t readyFrame = 0;  // a routine never resumes in the frame it suspended in
    };
    void Resume(uint64_t id);
    void Finish(uint64_t id);

    std::map<uint64_t, Entry> entries_;  // by id, so iteration follows start order
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
    double now_ = 0.0;
};

}  // namespace engine
