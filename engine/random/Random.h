#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The game's seeded generator: xoshiro128** (Blackman and Vigna), its state filled from the seed by
// SplitMix64. Integer arithmetic only up to the last step, so a seed gives the same sequence on
// every machine and compiler.
class Random {
  public:
    using State = std::array<uint32_t, 4>;

    explicit Random(int32_t seed = 0) { Seed(seed); }
    void Seed(int32_t seed);

    // The next raw 32 bits.
    uint32_t NextU32();
    // In [min, max), without bias; `min` when max <= min.
    int32_t Range(int32_t min, int32_t max);
    // In [min, max] with both ends reachable; the two ends may come in either order.
    float Range(float min, float max);
    // In [0, 1], both ends included.
    float Value();

    State GetState() const { return state_; }
    // An all-zero state (which would give zeros forever) seeds with 0 instead.
    void SetState(const State& state);

  private:
    State state_{};
};

}  // namespace engine
