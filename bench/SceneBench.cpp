/*
 * Times one lookup of an eight-level path, Level0 down to Level7, in a scene built once before the
 * timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"

static void BM_FindByPath(benchmark::State& state) {
    engine::Scene scene;
    engine::Node* n = &scene.Root();
    for (int i = 0; i < 8; ++i) n = &n->AddChild("Level" + std::to_string(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Find("/Level0/Level1/Level2/Level3/Level4/Level5/Level6/Level7"));
}
BENCHMARK(BM_FindByPath);
