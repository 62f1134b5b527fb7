/*
 * Supplies frame time, a millisecond counter and local calendar time, either from the machine's
 * clocks or from a frame count times a fixed step. Dates pass through 100 ns ticks, with one pair
 * of functions converting in both directions. Seconds() moves only when BeginFrame runs, so that
 * call has to come once per frame; SteadyClock's wall-clock methods read the system anew at each
 * call.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Days from 0001-01-01 (day 0) for a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no other month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March = 0, and (153 * month + 2) / 5 gives the days before each: 0 for
    // March, 31 for April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era * 146097 + doe counts from 0000-03-01; 0001-01-01 is day 306 of that count.
    return era * 146097 + doe - 306;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. Day 1460, the first 29 February
    // of an era, gives 1459 / 365 = 3 and stays in year 3; undivided corrections aside, 1460 / 365
    // would already be 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month 10 counted from March is January, which belongs to the next calendar year, hence the
    // year adjustment below.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The local wall-clock time in ticks (the UTC offset of the machine applied).
int64_t LocalTicksNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Whole seconds and the fraction come from the same reading, so they cannot straddle a second
    // boundary.
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int64_t subSecond =
        duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000 / 100;
    LocalDateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
    return TicksFromDateTime(dt) + subSecond;
}

int64_t MillisSinceBoot() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Keeps the low 32 bits, so 2147483648 becomes -2147483648 instead of saturating.
int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// The date a seeded run starts at: 2024-01-01 09:00, a fixed moment with nothing special about it.
constexpr LocalDateTime kSeededStart{2024, 1, 1, 9, 0, 0};

}  // namespace

LocalDateTime DateTimeFromTicks(int64_t ticks) {
    // Ticks before year 1 read as its first midnight, which also keeps the remainders below
    // non-negative.
    if (ticks < 0) ticks = 0;
    LocalDateTime t;
    CivilFromDays(ticks / kTicksPerDay, t.year, t.month, t.day);
    int64_t secs = ticks % kTicksPerDay / kTicksPerSecond;
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

int64_t TicksFromDateTime(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kTicksPerDay +
           (static_cast<int64_t>(t.hour) * 3600 + t.minute * 60 + t.second) * kTicksPerSecond;
}

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}

void SteadyClock::BeginFrame() {
    const auto now = std::chrono::steady_clock::now();
    delta_ = std::max(0.0f, std::chrono::duration<float>(now - last_).count());
    // Measured from the start rather than summed from the float deltas, so rounding errors do not
    // build up.
    seconds_ = std::chrono::duration<double>(now - start_).count();
    last_ = now;
}

int32_t SteadyClock::MillisecondsSinceStart() const {
    return Wrap32(MillisSinceBoot());
}
int64_t SteadyClock::NowTicks() const {
    return LocalTicksNow();
}
LocalDateTime SteadyClock::LocalNow() const {
    return DateTimeFromTicks(LocalTicksNow());
}

FixedStepClock::FixedStepClock(float stepSeconds, std::optional<int64_t> seed)
    : step_(stepSeconds > 0.0f ? stepSeconds : 1.0f / 60.0f), seed_(seed) {
    if (seed_) {
        // The low 32 bits carry the seed; the high bits place the moment at the fixed start date.
        const int64_t base = TicksFromDateTime(kSeededStart);
        // Seed -1 fills the low half with 0xFFFFFFFF. Seeds that differ only above bit 31 give the
        // same clock.
        startTicks_ = (base & ~int64_t{0xFFFFFFFF}) | static_cast<int64_t>(static_cast<uint32_t>(*seed_));
        startMillis_ = static_cast<int64_t>(static_cast<uint32_t>(*seed_));
    } else {
        startTicks_ = LocalTicksNow();
        startMillis_ = MillisSinceBoot();
    }
}

void FixedStepClock::BeginFrame() {
    ++frames_;
}

int32_t FixedStepClock::MillisecondsSinceStart() const {
    // With seed 5 and 60 frames of 1/60 s this returns 1005.
    return Wrap32(startMillis_ + static_cast<int64_t>(Seconds() * 1000.0));
}

int64_t FixedStepClock::NowTicks() const {
    // With a seed the tick value stands still, so every seed the game takes from it is the same.
    if (seed_) return startTicks_;
    return startTicks_ + static_cast<int64_t>(Seconds() * kTicksPerSecond);
}

LocalDateTime FixedStepClock::LocalNow() const {
    // Starts from kSeededStart and not from startTicks_, whose seed bits can move the moment by up
    // to about 429 seconds.
    if (seed_)
        return DateTimeFromTicks(TicksFromDateTime(kSeededStart) +
                                 static_cast<int64_t>(Seconds() * kTicksPerSecond));
    return DateTimeFromTicks(NowTicks());
}

}  // namespace engine
