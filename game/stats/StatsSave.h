#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace gunworks {

// StatsHelper's share of the game file: the history ring, oldest sample first, packed into one
// float array, the game second of its first sample, and the units each company has sold so far
// (the company first, then the rivals by position). A game file without these loads with an empty
// history.
struct StatsSave {
    int32_t statsFirstSecond = 0;
    std::vector<float> statsHistory;
    std::vector<int32_t> statsUnitsSold;
    float statsTimer = 0;

    bool operator==(const StatsSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, StatsSave& s) {
    ar.Field("statsFirstSecond", s.statsFirstSecond);
    ar.Field("statsHistory", s.statsHistory);
    ar.Field("statsUnitsSold", s.statsUnitsSold);
    ar.Field("statsTimer", s.statsTimer);
}

void Capture(StatsSave& s);
void Restore(const StatsSave& s);

}  // namespace gunworks
