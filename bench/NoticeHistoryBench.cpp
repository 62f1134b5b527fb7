#include <benchmark/benchmark.h>

#include <string>

#include "game/ui/AlarmHelper.h"
#include "game/ui/NoticeHistory.h"
#include "tests/game/HeadlessGame.h"

using gunworks::NoticeHistory;
using gunworks::NoticeLine;
using gunworks::testing::HeadlessGame;

namespace {

// A game on the map with a full notice history: the order's notices, with sums, over and over.
struct FullHistory {
    HeadlessGame h;
    FullHistory() {
        h.Boot();
        h.RunSeconds(1.1f);
        h.StartNewGame();
        h.RunFrames(2);
        NoticeHistory& history = NoticeHistory::Instance();
        for (size_t i = 0; i < NoticeHistory::kCapacity; ++i)
            history.Record(NoticeLine::FromEntry(24, std::to_string(i), "\n<sprite index=6> +1200"),
                           gunworks::AlarmHelper::kFromMarket);
    }
};

}  // namespace

// Opening the list at its capacity: every row built from its template and its text written in the
// language shown. It happens on a tap, so it must stay well inside a frame.
static void BM_NoticeHistoryOpenFull(benchmark::State& state) {
    FullHistory f;
    NoticeHistory& history = NoticeHistory::Instance();
    for (auto _ : state) {
        history.Show(true);
        f.h.RunFrames(1);  // the rows of the last build are destroyed at the end of a frame
        history.Show(false);
    }
    state.counters["rows"] = static_cast<double>(history.rows.size());
}
BENCHMARK(BM_NoticeHistoryOpenFull)->Unit(benchmark::kMillisecond);

// A notice posted while the full list is open: the list is written again with the new one on top.
static void BM_NoticeHistoryPostWhileOpen(benchmark::State& state) {
    FullHistory f;
    NoticeHistory& history = NoticeHistory::Instance();
    history.Show(true);
    for (auto _ : state) {
        // Kept straight in the history: the strip's own lines would pile up over the run.
        history.Record(NoticeLine::FromEntry(19), gunworks::AlarmHelper::kFromMarket);
        f.h.RunFrames(1);
    }
}
BENCHMARK(BM_NoticeHistoryPostWhileOpen)->Unit(benchmark::kMillisecond);
