#include "engine/random/Random.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::Seed(int32_t seed) {
    uint64_t x = static_cast<uint32_t>(seed);
    uint64_t a = SplitMix64(x), b = SplitMix64(x);
    state_ = {uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)};
    if (state_ == State{}) state_[0] = 1;
}

void Random::SetState(const State& state) {
    if (state == State{})
        Seed(0);
    else
        state_ = state;
}

uint32_t Random::NextU32() {
    uint32_t* s = state_.data();
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Lemire's multiply-and-reject: the high word of a 64-bit product is uniform once the low word
    // falls outside the short band that would favour some results.
    uint64_t m = uint64_t(NextU32()) * span;
    if (uint32_t(m) < span) {
        uint32_t threshold = (0u - span) % span;
        while (uint32_t(m) < threshold) m = uint64_t(NextU32()) * span;
    }
    return int32_t(int64_t(min) + int64_t(m >> 32));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by the largest of them reaches 1.
    return float(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Rounding in the last step may step past an end.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

}  // namespace engine
