#include <benchmark/benchmark.h>

#include "engine/world/World.h"

namespace {

constexpr int kMapSize = 75;

}  // namespace

// Drawing a whole map: ground on every cell, as map generation does first.
static void BM_SetEveryTileOfLargeMap(benchmark::State& state) {
    engine::World world;
    engine::TileId ground = world.Tiles().Define("Ground");
    engine::TileId coal = world.Tiles().Define("BlockCoal");
    engine::TileLayer& layer = world.AddLayer("Ground", kMapSize, kMapSize);
    bool flip = false;
    for (auto _ : state) {
        // Alternate tiles so every call is a real change.
        engine::TileId id = (flip = !flip) ? ground : coal;
        for (int y = 0; y < kMapSize; ++y)
            for (int x = 0; x < kMapSize; ++x) layer.SetTile({x, y}, id);
        benchmark::DoNotOptimize(layer.Version());
    }
    state.SetItemsProcessed(state.iterations() * kMapSize * kMapSize);
}
BENCHMARK(BM_SetEveryTileOfLargeMap);

// The same by tile name, the way the game's code sets tiles.
static void BM_SetEveryTileByName(benchmark::State& state) {
    engine::World world;
    world.Tiles().Define("Ground");
    world.Tiles().Define("BlockCoal");
    engine::TileLayer& layer = world.AddLayer("Ground", kMapSize, kMapSize);
    bool flip = false;
    for (auto _ : state) {
        const char* name = (flip = !flip) ? "Ground" : "BlockCoal";
        for (int y = 0; y < kMapSize; ++y)
            for (int x = 0; x < kMapSize; ++x) layer.SetTile({x, y}, name);
        benchmark::DoNotOptimize(layer.Version());
    }
    state.SetItemsProcessed(state.iterations() * kMapSize * kMapSize);
}
BENCHMARK(BM_SetEveryTileByName);

// Finding the building under a tapped cell among 500 colliders on the map.
static void BM_PointQueryAmong500Colliders(benchmark::State& state) {
    engine::World world;
    engine::TileLayer& layer = world.AddLayer("Ground", kMapSize, kMapSize);
    layer.origin = {-37.5f, -37.5f};
    for (int i = 0; i < 500; ++i) {
        engine::Cell cell{(i * 37) % kMapSize, (i * 11) % kMapSize};
        engine::Sprite& s = world.CreateSprite("building");
        s.position = layer.CellToWorld(cell);
        world.SetCollider(s, i % 5 == 0 ? "Decor" : "Building", {1.0f, 1.0f});
    }
    std::vector<engine::Vec2> taps;
    for (int i = 0; i < 64; ++i) taps.push_back(layer.CellToWorld({(i * 7) % kMapSize, (i * 13) % kMapSize}));
    size_t i = 0;
    for (auto _ : state) {
        auto hits = world.QueryPoint("Building", taps[i++ % taps.size()]);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_PointQueryAmong500Colliders);

// The drawing list of a fully built large map, sorting orders unchanged since the last frame.
static void BM_DrawListFullMap(benchmark::State& state) {
    engine::World world;
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            world.CreateSprite("building").sortingOrder = x - kMapSize * (y + 1);
    for (auto _ : state) benchmark::DoNotOptimize(world.DrawList().data());
}
BENCHMARK(BM_DrawListFullMap);
