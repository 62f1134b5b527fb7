#include "game/stats/StatsHistory.h"

#include <algorithm>
#include <cmath>

namespace gunworks {

void StatsSample::Pack(std::vector<float>& out) const {
    out.push_back(money);
    for (float v : stocks) out.push_back(v);
    for (int32_t v : sold) out.push_back(static_cast<float>(v));
    for (float v : rivalMoney) out.push_back(v);
    for (const auto& r : rivalStocks)
        for (float v : r) out.push_back(v);
}

bool StatsSample::Unpack(std::span<const float> in) {
    if (in.size() < static_cast<size_t>(kPacked)) return false;
    for (size_t i = 0; i < static_cast<size_t>(kPacked); ++i)
        if (!std::isfinite(in[i])) return false;
    StatsSample s;
    size_t i = 0;
    s.money = in[i++];
    for (float& v : s.stocks) v = in[i++];
    // Counts are whole and never negative; a float holds them exactly up to 2^24.
    for (int32_t& v : s.sold) v = static_cast<int32_t>(std::clamp(in[i++], 0.0f, 16777216.0f));
    for (float& v : s.rivalMoney) v = in[i++];
    for (auto& r : s.rivalStocks)
        for (float& v : r) v = in[i++];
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
        if (ring_.capacity() < static_cast<size_t>(kCapacity)) ring_.reserve(kCapacity);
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

void StatsHistory::Restore(int32_t firstSecond, const std::vector<float>& packed) {
    Clear();
    const size_t n = packed.size() / StatsSample::kPacked;
    // A file with more samples than the ring holds keeps its newest.
    const size_t skip = n > static_cast<size_t>(kCapacity) ? n - kCapacity : 0;
    firstSecond_ = std::max(firstSecond, 0);
    if (firstSecond_ > (1 << 30)) firstSecond_ = 0;
    firstSecond_ += static_cast<int32_t>(skip);
    for (size_t i = skip; i < n; ++i) {
        StatsSample s;
        if (!s.Unpack(std::span(packed).subspan(i * StatsSample::kPacked, StatsSample::kPacked))) break;
        Push(s);
    }
}

bool StatsHistory::operator==(const StatsHistory& o) const {
    if (size_ != o.size_ || firstSecond_ != o.firstSecond_) return false;
    for (int32_t i = 0; i < size_; ++i)
        if (!(At(i) == o.At(i))) return false;
    return true;
}

}  // namespace gunworks
