#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace gunworks {

// One game second of the company's figures and its rivals'. Rivals are by position in the rival
// list (at most five); a slot without a rival holds zeros. Rivals keep no stock of their own that
// the player could compare, so they have money and sales only.
struct StatsSample {
    static constexpr int kRivals = 5;
    static constexpr int kStocks = 6;  // stone, coal, copper, iron, food, research (the resource order)

    float money = 0;
    std::array<float, kStocks> stocks{};
    // Units sold into client orders so far in this game, the company first, then each rival.
    std::array<int32_t, kRivals + 1> sold{};
    std::array<float, kRivals> rivalMoney{};

    // The values that change every second (money and the stocks) pack into this many floats of the
    // game file; the sales counts and the rivals' money, which move only when something sells, are
    // kept as the steps where they change (StatsHistory::Save).
    static constexpr int kPacked = 1 + kStocks;
    // The step values by number: the counts first (0..kRivals), then the rivals' money.
    static constexpr int kStepValues = (kRivals + 1) + kRivals;
    float StepValue(int k) const;
    // False when `v` is no value for step `k` (a count that is not whole, at or above 0 and below 2^24).
    bool SetStepValue(int k, float v);
    void Pack(std::vector<float>& out) const;
    // False (and the sample unchanged) when fewer than kPacked values are given, or any is not a
    // finite number.
    bool Unpack(std::span<const float> in);

    bool operator==(const StatsSample&) const = default;
};

// The history: one sample per game second, the newest `kCapacity` kept in a ring, the oldest
// dropped first. Second numbers count from the start of the game.
class StatsHistory {
  public:
    // Two game hours, well past a whole game at normal speed (about 3000 seconds); a longer game
    // keeps its last two hours. About 520 KB in memory and in the game file when full.
    static constexpr int32_t kCapacity = 7200;

    void Clear();
    void Push(const StatsSample& s);
    int32_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // The game second of the oldest kept sample, and of sample `i` (0 = oldest).
    int32_t FirstSecond() const { return firstSecond_; }
    int32_t SecondOf(int32_t i) const { return firstSecond_ + i; }
    // Sample `i`, 0 the oldest, Size() - 1 the newest.
    const StatsSample& At(int32_t i) const;
    const StatsSample& Newest() const { return At(size_ - 1); }
    // Seconds recorded since the game began, the dropped ones included.
    int32_t Seconds() const { return firstSecond_ + size_; }

    // The whole history in the game file's shape and back: `packed` holds kPacked floats a sample,
    // oldest first; `steps` holds (sample, step value number, value) triples, one where a step value
    // differs from the sample before (from 0 before the first). Restore trusts nothing: arrays that
    // are not whole samples or triples, a value that is not a finite number, a step out of order or
    // out of range, a count that is not a whole number at or above 0, or a first second outside
    // 0..2^30, leave the history empty. A file with more samples than the ring holds keeps its newest.
    void Save(int32_t& firstSecond, std::vector<float>& packed, std::vector<float>& steps) const;
    // False when the saved history was refused (and the history left empty).
    bool Restore(int32_t firstSecond, const std::vector<float>& packed, const std::vector<float>& steps);

    bool operator==(const StatsHistory& o) const;

  private:
    std::vector<StatsSample> ring_;
    int32_t head_ = 0;  // index of the oldest sample once the ring is full
    int32_t size_ = 0;
    int32_t firstSecond_ = 0;
};

}  // namespace gunworks
