/*
 * Copies the statistics between the StatsHelper singleton and the saved struct. On loading, the
 * history and the unit counts stand or fall together: if either is refused, both are emptied.
 */
#include "game/stats/StatsSave.h"

#include <algorithm>
#include <cmath>

#include "game/stats/StatsHelper.h"

namespace gunworks {

void Capture(StatsSave& s) {
    const StatsHelper& stats = StatsHelper::Instance();
    stats.history.Save(s.statsFirstSecond, s.statsHistory, s.statsSteps);
    s.statsUnitsSold.assign(stats.unitsSold.begin(), stats.unitsSold.end());
    s.statsTimer = stats.timer;
}

void Restore(const StatsSave& s) {
    StatsHelper& stats = StatsHelper::Instance();
    const bool kept = stats.history.Restore(s.statsFirstSecond, s.statsHistory, s.statsSteps);
    stats.unitsSold = {};
    // The length is compared first because the copy below fills an array of fixed size.
    const bool countsGood =
        s.statsUnitsSold.size() == stats.unitsSold.size() &&
        std::all_of(s.statsUnitsSold.begin(), s.statsUnitsSold.end(), [](int32_t v) { return v >= 0; });
    if (countsGood) std::copy(s.statsUnitsSold.begin(), s.statsUnitsSold.end(), stats.unitsSold.begin());
    // Without its history the counts are the newest sample's, so the graph and the count agree.
    if (!kept || !countsGood) {
        stats.history.Clear();
        stats.unitsSold = {};
    }
    // Judged apart from the history: a timer of 1.0 or NaN becomes 0 and costs nothing else.
    stats.timer =
        std::isfinite(s.statsTimer) && s.statsTimer > -1.0f && s.statsTimer < 1.0f ? s.statsTimer : 0.0f;
    stats.ShowAllTime();
}

}  // namespace gunworks
