#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/LateGame.h"

// The memory of a headless late game (5 rivals, 500 goods records, the fully built 75 x 75 map),
// playing at speed 2: the process's peak resident size, in MB. A figure of the whole process, so it
// means what it says only in a process of its own: `make bench` runs it alone
// (--benchmark_filter=BM_MemoryHeadlessLateGame).
static void BM_MemoryHeadlessLateGame(benchmark::State& state) {
    gunworks::bench::LateGame m;
    gunworks::ButtonHelper::Instance().GameSpeedChange(2.0f);
    for (auto _ : state) m.h.RunFrames(1);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["buildings"] = static_cast<double>(m.Buildings());
    state.counters["goods"] = static_cast<double>(m.Goods());
    state.counters["rivals"] = static_cast<double>(m.Rivals());
}
BENCHMARK(BM_MemoryHeadlessLateGame)->Unit(benchmark::kMicrosecond);
