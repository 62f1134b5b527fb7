#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace gunworks {

// One game second of the company's figures and its rivals'. Rivals are by position in the rival
// list (at most five); a slot without a rival holds zeros.
struct StatsSample {
    static constexpr int kRivals = 5;
    static constexpr int kStocks = 6;       // stone, coal, copper, iron, food, research
    static constexpr int kRivalStocks = 3;  // copper, iron, research

    float money = 0;
    std::array<float, kStocks> stocks{};
    // Units sold so far in this game, the company first, then each rival.
    std::array<int32_t, kRivals + 1> sold{};
    std::array<float, kRivals> rivalMoney{};
    std::array<std::array<float, kRivalStocks>, kRivals> rivalStocks{};

    // The number of floats a sample packs into in the game file.
    static constexpr int kPacked = 1 + kStocks + (kRivals + 1) + kRivals + kRivals * kRivalStocks;
    void Pack(std::vector<float>& out) const;
    // False (and the sample unchanged) when fewer than kPacked values are given or any is not finite.
    bool Unpack(std::span<const float> in);

    bool operator==(const StatsSample&) const = default;
};

// The history: one sample per game second, the newest `kCapacity` kept in a ring, the oldest
// dropped first. Second numbers count from the start of the game.
class StatsHistory {
  public:
    // One game hour: more than a whole game at normal speed.
    static constexpr int32_t kCapacity = 3600;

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

    // The whole history in the game file's shape and back. Restore drops what does not fit: a
    // damaged or short array gives the samples before the damage, a first second below 0 gives 0.
    void Save(int32_t& firstSecond, std::vector<float>& packed) const;
    void Restore(int32_t firstSecond, const std::vector<float>& packed);

    bool operator==(const StatsHistory& o) const;

  private:
    std::vector<StatsSample> ring_;
    int32_t head_ = 0;  // index of the oldest sample once the ring is full
    int32_t size_ = 0;
    int32_t firstSecond_ = 0;
};

}  // namespace gunworks
