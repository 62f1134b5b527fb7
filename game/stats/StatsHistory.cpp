#include "game/stats/StatsHistory.h"

#include <algorithm>
#include <cmath>

namespace gunworks {

namespace {

// Counts travel as floats, which hold every whole number up to 2^24 exactly.
constexpr float kMaxCount = 16777216.0f;

}  // namespace

void StatsSample::Pack(std::vector<float>& out) const {
    out.push_back(money);
    for (float v : stocks) out.push_back(v);
    for (int32_t v : sold) out.push_back(static_cast<float>(v));
    for (float v : rivalMoney) out.push_back(v);
}

bool StatsSample::Unpack(std::span<const float> in) {
    if (in.size() < static_cast<size_t>(kPacked)) return false;
    for (size_t i = 0; i < static_cast<size_t>(kPacked); ++i)
        if (!std::isfinite(in[i])) return false;
    StatsSample s;
    size_t i = 0;
    s.money = in[i++];
    for (float& v : s.stocks) v = in[i++];
    for (int32_t& v : s.sold) {
        const float c = in[i++];
        if (c < 0.0f || c > kMaxCount || c != std::floor(c)) return false;
        v = static_cast<int32_t>(c);
    }
    for (float& v : s.rivalMoney) v = in[i++];
    *this = s;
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
    ring_[static_cast<size_t>(head_)] = s;
    head_ = (head_ + 1) % kCapacity;
    ++firstSecond_;
}

const StatsSample& StatsHistory::At(int32_t i) const {
    const int32_t at = size_ < kCapacity ? i : (head_ + i) % kCapacity;
    return ring_[static_cast<size_t>(at)];
}

void StatsHistory::Save(int32_t& firstSecond, std::vector<float>& packed) const {
    firstSecond = firstSecond_;
    packed.clear();
    packed.reserve(static_cast<size_t>(size_) * StatsSample::kPacked);
    for (int32_t i = 0; i < size_; ++i) At(i).Pack(packed);
}

bool StatsHistory::Restore(int32_t firstSecond, const std::vector<float>& packed) {
    Clear();
    if (packed.size() % StatsSample::kPacked != 0 || firstSecond < 0 || firstSecond > (1 << 30)) return false;
    const size_t n = packed.size() / StatsSample::kPacked;
    const size_t skip = n > static_cast<size_t>(kCapacity) ? n - kCapacity : 0;
    std::vector<StatsSample> samples(n - skip);
    for (size_t i = skip; i < n; ++i)
        if (!samples[i - skip].Unpack(
                std::span(packed).subspan(i * StatsSample::kPacked, StatsSample::kPacked)))
            return false;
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
