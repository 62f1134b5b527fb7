#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Start, NextFrame, Seconds, Until };
    Kind kind = Kind::Start;
    double until = 0.0;               // for Seconds: the clock time to resume at
    std::function<bool()> condition;  // for Until
};

// A routine: a coroutine that the scheduler resumes on the main loop, once per frame at most.
//   Routine Loading() { for (int i = 0; i < 5; ++i) { Show(i); co_await WaitSeconds(0.2f); } Finish(); }
// A Routine does nothing until it is given to Scheduler::Start.
class Routine {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    // Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(h_, {}); }

  private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// A started routine, for StopRoutine. Zero is no routine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes the routine at the first frame whose clock time is at least `seconds` later (real seconds
// of the frame clock, not scaled by any game speed). Zero or less waits one frame.
inline detail::WaitAwaiter WaitSeconds(float seconds) {
    return {{RoutineWait::Kind::Seconds, 0.0, {}}, seconds};
}
// Resumes the routine in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0, {}}, 0.0f};
}
// Resumes the routine at the first frame (from the next one on) in which `condition` is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(condition)}, 0.0f};
}

}  // namespace engine
