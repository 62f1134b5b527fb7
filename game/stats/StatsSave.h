#pragma once
#include <cstdint>
#include <vector>

namespace gunworks {

// StatsHelper's share of the game file: the history ring, oldest sample first, packed into one
// float array with the steps of its sales counts and rivals' money beside it (StatsHistory::Save),
// the game second of its first sample, the units each company has sold so far (the
// company first, then the rivals by position) and the time toward the next sample. A game file
// without these (one written before the history was kept) loads with an empty history.
struct StatsSave {
    int32_t statsFirstSecond = 0;
    std::vector<float> statsHistory;
    std::vector<float> statsSteps;
    std::vector<int32_t> statsUnitsSold;
    float statsTimer = 0;

    bool operator==(const StatsSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, StatsSave& s) {
    ar.Field("statsFirstSecond", s.statsFirstSecond);
    ar.Field("statsHistory", s.statsHistory);
    ar.Field("statsSteps", s.statsSteps);
    ar.Field("statsUnitsSold", s.statsUnitsSold);
    ar.Field("statsTimer", s.statsTimer);
}

void Capture(StatsSave& s);
// A history that does not read as whole, finite samples is dropped (the game goes on with an empty
// one); sales counts of another length or below 0 start over at 0, a timer outside (-1, 1) at 0.
void Restore(const StatsSave& s);

}  // namespace gunworks
