#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/random/Random.h"
#include "engine/world/World.h"
#include "game/map/RandomGeneration.h"
#include "game/ui/CameraHelper.h"
#include "tests/game/HeadlessGame.h"

namespace {

void BM_GenerateMap(benchmark::State& state) {
    // A game (not booted) for the camera that follows the map size; the generator has its own world.
    gunworks::testing::HeadlessGame game;
    engine::World world;
    engine::Random random;
    engine::FixedStepClock clock(1.0f / 60.0f, int64_t{1});
    gunworks::RandomGeneration gen;
    gen.CreateLayers(world);
    gen.random = &random;
    gen.clock = &clock;
    int32_t seed = 1;
    const auto size = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        gen.buildingMap.reset();
        gen.GenerateMap_NewGame(seed++, size);
        benchmark::DoNotOptimize(gen.Cellmap().Cells().data());
    }
}
BENCHMARK(BM_GenerateMap)->Arg(25)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond);

}  // namespace
