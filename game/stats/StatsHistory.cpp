/*
 * Keeps one sample per game second in a ring and turns that ring into two float arrays and back.
 * Until the ring is full, ring_ is a plain list in time order and head_ stays 0; after that Push
 * overwrites the oldest slot and At maps a logical position to its slot. Save writes step values
 * only where they change, so Restore has to replay them in sample order over one running sample.
 */
#include "game/stats/StatsHistory.h"

#include <algorithm>
#include <cmath>

namespace gunworks {

namespace {

// Counts travel as floats, which hold every whole number up to 2^24 exactly.
constexpr float kMaxCount = 16777216.0f;

}  // namespace

// With five rivals, k 0 to 5 reads a sales count and 6 to 10 a rival's money: k = 7 gives
// rivalMoney[7 - 5 - 1], the second rival. The range is the caller's duty here, unlike in
// SetStepValue.
float StatsSample::StepValue(int k) const {
    return k <= kRivals ? static_cast<float>(sold[static_cast<size_t>(k)])
                        : rivalMoney[static_cast<size_t>(k - kRivals - 1)];
}

bool StatsSample::SetStepValue(int k, float v) {
    if (k < 0 || k >= kStepValues || !std::isfinite(v)) return false;
    if (k <= kRivals) {
        // Tested before the cast, because converting a float outside the range of int32_t is
        // undefined. Money below has no such rule and may be negative or fractional.
        if (v < 0.0f || v > kMaxCount || v != std::floor(v)) return false;
        sold[static_cast<size_t>(k)] = static_cast<int32_t>(v);
    } else {
        rivalMoney[static_cast<size_t>(k - kRivals - 1)] = v;
    }
    return true;
}

void StatsSample::Pack(std::vector<float>& out) const {
    out.push_back(money);
    for (float v : stocks) out.push_back(v);
}

bool StatsSample::Unpack(std::span<const float> in) {
    if (in.size() < static_cast<size_t>(kPacked)) return false;
    for (size_t i = 0; i < static_cast<size_t>(kPacked); ++i)
        if (!std::isfinite(in[i])) return false;
    money = in[0];
    for (size_t i = 0; i < stocks.size(); ++i) stocks[i] = in[i + 1];
    return true;
}

void StatsHistory::Clear() {
    ring_.clear();
    head_ = 0;
    size_ = 0;
    firstSecond_ = 0;
}

void StatsHistory::Push(const StatsSample& s) {
    if (size_ < kCapacity) {
        ring_.push_back(s);
        ++size_;
        return;
    }
    // On a full ring head_ is the oldest slot. Overwriting it makes the next slot the oldest, and
    // firstSecond_ moves on by one so that SecondOf still fits.
    ring_[static_cast<size_t>(head_)] = s;
    head_ = (head_ + 1) % kCapacity;
    ++firstSecond_;
}

const StatsSample& StatsHistory::At(int32_t i) const {
    // With head_ at 3, sample 7199 is slot (3 + 7199) % 7200 = 2, the one written last.
    const int32_t at = size_ < kCapacity ? i : (head_ + i) % kCapacity;
    return ring_[static_cast<size_t>(at)];
}

void StatsHistory::Save(int32_t& firstSecond, std::vector<float>& packed, std::vector<float>& steps) const {
    firstSecond = firstSecond_;
    packed.clear();
    steps.clear();
    packed.reserve(static_cast<size_t>(size_) * StatsSample::kPacked);
    StatsSample before;
    for (int32_t i = 0; i < size_; ++i) {
        const StatsSample& s = At(i);
        s.Pack(packed);
        for (int k = 0; k < StatsSample::kStepValues; ++k) {
            const float v = s.StepValue(k);
            // A count running 0, 0, 4, 4 gives one triple, (2, k, 4). Zeros in the first sample
            // are not written, as `before` starts at zero.
            if (v == before.StepValue(k)) continue;
            steps.push_back(static_cast<float>(i));
            steps.push_back(static_cast<float>(k));
            steps.push_back(v);
        }
        before = s;
    }
}

bool StatsHistory::Restore(int32_t firstSecond, const std::vector<float>& packed,
                           const std::vector<float>& steps) {
    Clear();
    if (packed.size() % StatsSample::kPacked != 0 || steps.size() % 3 != 0 || firstSecond < 0 ||
        firstSecond > (1 << 30))
        return false;
    const size_t n = packed.size() / StatsSample::kPacked;
    if (n > static_cast<size_t>(kMaxCount)) return false;
    // Of 7300 samples the first 100 are decoded but not kept, since their steps carry into the
    // later ones.
    const size_t skip = n > static_cast<size_t>(kCapacity) ? n - kCapacity : 0;
    std::vector<StatsSample> samples;
    samples.reserve(n - skip);
    StatsSample current;
    size_t step = 0;
    for (size_t i = 0; i < n; ++i) {
        // The steps of this sample: in sample order, each at a whole sample number.
        for (; step < steps.size() && steps[step] == static_cast<float>(i); step += 3) {
            const float k = steps[step + 1];
            // Written as a negated test so that NaN fails too.
            if (!(k >= 0.0f && k < StatsSample::kStepValues && k == std::floor(k))) return false;
            if (!current.SetStepValue(static_cast<int>(k), steps[step + 2])) return false;
        }
        // The next triple must belong to a later sample; one that goes back, or sits at 2.5, is
        // refused here.
        if (step < steps.size() && !(steps[step] > static_cast<float>(i))) return false;
        if (!current.Unpack(std::span(packed).subspan(i * StatsSample::kPacked, StatsSample::kPacked)))
            return false;
        if (i >= skip) samples.push_back(current);
    }
    if (step != steps.size()) return false;
    // The members are set only once everything has passed. Clear left head_ at 0, which suits
    // samples stored oldest first.
    ring_ = std::move(samples);
    size_ = static_cast<int32_t>(ring_.size());
    firstSecond_ = firstSecond + static_cast<int32_t>(skip);
    return true;
}

bool StatsHistory::operator==(const StatsHistory& o) const {
    if (size_ != o.size_ || firstSecond_ != o.firstSecond_) return false;
    for (int32_t i = 0; i < size_; ++i)
        if (!(At(i) == o.At(i))) return false;
    return true;
}

}  // namespace gunworks
