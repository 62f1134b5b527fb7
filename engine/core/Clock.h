#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// Calendar time of the player's device, as the game shows it (journal times, record dates).
struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Everything the game reads from a clock sits behind this interface, so a headless run can fix time
// and every seed that is derived from it.
class Clock {
  public:
    virtual ~Clock() = default;
    // Starts a new frame: the time since the previous frame becomes DeltaSeconds().
    virtual void BeginFrame() = 0;
    // Real seconds the last frame took (never negative).
    virtual float DeltaSeconds() const = 0;
    // Real seconds since the clock started, as of the current frame. Routines wait on this.
    virtual double Seconds() const = 0;
    // Milliseconds since the system started (wraps like a 32-bit tick counter).
    virtual int32_t MillisecondsSinceStart() const = 0;
    // Current wall-clock time in 100-nanosecond ticks since 0001-01-01.
    virtual int64_t NowTicks() const = 0;
    virtual LocalDateTime LocalNow() const = 0;
};

// Ticks of 100 ns between 0001-01-01 and 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
// Converts 100-ns ticks since 0001-01-01 to a calendar date and time (proleptic Gregorian).
LocalDateTime DateTimeFromTicks(int64_t ticks);
int64_t TicksFromDateTime(const LocalDateTime& t);

// The player's clock: std::chrono::steady_clock for frame time, the system clock for dates.
class SteadyClock final : public Clock {
  public:
    SteadyClock();
    void BeginFrame() override;
    float DeltaSeconds() const override { return delta_; }
    double Seconds() const override { return seconds_; }
    int32_t MillisecondsSinceStart() const override;
    int64_t NowTicks() const override;
    LocalDateTime LocalNow() const override;

  private:
    std::chrono::steady_clock::time_point start_, last_;
    float delta_ = 0.0f;
    double seconds_ = 0.0;
};

// A clock that advances by a fixed step per frame. With a seed, every clock-derived value is fixed
// from it: the tick counter's low 32 bits are the seed (so a seed taken from the clock is the seed
// itself), milliseconds since start count from the seed, and the date starts at a fixed moment.
// Without a seed the wall-clock values start from the real time at construction and advance only
// with the frames, so one run still never depends on how fast the machine is.
class FixedStepClock final : public Clock {
  public:
    explicit FixedStepClock(float stepSeconds = 1.0f / 60.0f, std::optional<int64_t> seed = std::nullopt);
    void BeginFrame() override;
    float DeltaSeconds() const override { return frames_ == 0 ? 0.0f : step_; }
    double Seconds() const override { return static_cast<double>(frames_) * step_; }
    int32_t MillisecondsSinceStart() const override;
    int64_t NowTicks() const override;
    LocalDateTime LocalNow() const override;

    float Step() const { return step_; }
    uint64_t Frames() const { return frames_; }

  private:
    float step_;
    std::optional<int64_t> seed_;
    uint64_t frames_ = 0;
    int64_t startTicks_ = 0;   // wall-clock ticks at frame 0
    int64_t startMillis_ = 0;  // milliseconds since system start at frame 0
};

}  // namespace engine
