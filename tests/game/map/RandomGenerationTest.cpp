#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/random/Random.h"
#include "engine/world/Sprite.h"
#include "engine/world/World.h"
#include "game/buildings/BuildHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/ui/CameraHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks {
namespace {

// A map generator of its own on a world of its own, beside a game (not booted) whose camera follows
// the map size.
struct MapFixture {
    testing::HeadlessGame game;
    engine::World world;
    engine::Random random;
    engine::FixedStepClock clock{1.0f / 60.0f, int64_t{777}};
    CameraHelper& camera = CameraHelper::Instance();
    RandomGeneration gen;
    MapFixture() {
        gen.CreateLayers(world);
        gen.random = &random;
        gen.clock = &clock;
    }
};

uint64_t Hash(const RandomGeneration::CellMap& map) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : map.Cells()) {
        h ^= static_cast<uint64_t>(v + 2);
        h *= 1099511628211ull;
    }
    return h;
}

TEST(RandomGenerationTest, SameSeedSameMapAndGoldenHash) {
    MapFixture a, b;
    a.gen.GenerateMap_NewGame(12345, 50);
    b.random.Seed(999);  // whatever the generator held before does not matter
    b.gen.GenerateMap_NewGame(12345, 50);
    EXPECT_EQ(a.gen.Cellmap(), b.gen.Cellmap());
    const uint64_t first = Hash(a.gen.Cellmap());
    a.gen.GenerateMap_NewGame(12345, 50);
    EXPECT_EQ(Hash(a.gen.Cellmap()), first);
    // Pinned so that a change of generator or automaton, which would move every saved map's deposits,
    // is noticed.
    EXPECT_EQ(first, 2803831020777787474ull) << "golden hash";
    // Every kind occurs on a map of this size, and every cell holds a tile.
    int counts[5] = {};
    for (int32_t v : a.gen.Cellmap().Cells()) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        ++counts[v];
    }
    for (int k = 0; k < 5; ++k) EXPECT_GT(counts[k], 0) << k;
    a.gen.GenerateMap_NewGame(12346, 50);
    EXPECT_NE(Hash(a.gen.Cellmap()), first);
}

TEST(RandomGenerationTest, HeadquartersBlockOriginAndSortingOrder) {
    struct Case {
        int size;
        float origin;
        int first;
        int sorting;
    } cases[] = {{25, -12.5f, 11, -312}, {50, -25.5f, 24, -1275}, {75, -37.5f, 36, -2812}};
    for (const Case& c : cases) {
        MapFixture f;
        engine::Sprite& hq = f.world.CreateSprite("building_headquarters");
        f.gen.headquarters = &hq;
        f.gen.GenerateMap_NewGame(42, c.size);
        EXPECT_EQ(f.gen.tileMap->origin, (engine::Vec2{c.origin, c.origin})) << c.size;
        EXPECT_EQ(f.gen.tileMapMask[2]->origin, (engine::Vec2{c.origin, c.origin})) << c.size;
        EXPECT_EQ(hq.sortingOrder, c.sorting);
        ASSERT_TRUE(f.gen.buildingMap);
        int reserved = 0;
        for (int x = 0; x < c.size; ++x)
            for (int y = 0; y < c.size; ++y) {
                const bool centre = x >= c.first && x <= c.first + 2 && y >= c.first && y <= c.first + 2;
                EXPECT_EQ(f.gen.buildingMap->At(x, y), centre ? -99 : -1) << c.size << " " << x << "," << y;
                reserved += centre;
            }
        EXPECT_EQ(reserved, 9);
        EXPECT_EQ(f.camera.currentBound, CameraHelper::MapBound(c.size));
    }
}

TEST(RandomGenerationTest, DeathNineRule) {
    RandomGeneration gen;
    // 4 x 3 grid, state 2: a live cell always dies; a 0 cell is born with 4 or more matching
    // neighbours, off-map neighbours counting as matching.
    RandomGeneration::CellMap old(4, 3, 0);
    old.At(1, 1) = 2;
    old.At(2, 1) = 2;
    old.At(1, 0) = 2;
    old.At(2, 0) = 2;
    old.At(3, 2) = 2;
    // Cell (3, 1), value 0: off-map (4,0),(4,1),(4,2), and (3,0), (2,2) hold 0: 5.
    EXPECT_EQ(gen.CountAliveNeighbours(old, 3, 1, 2), 5);
    // Cell (0, 1): off-map (-1,*) 3, (0,0)=0, (0,2)=0, (1,2)=0 -> 6.
    EXPECT_EQ(gen.CountAliveNeighbours(old, 0, 1, 2), 6);
    // Cell (2, 2), value 0: off-map (1..3,3) 3; (3,1)=0 -> 4; (1,2)=0 -> 5; (1,1),(2,1),(3,2) live.
    EXPECT_EQ(gen.CountAliveNeighbours(old, 2, 2, 2), 5);
    RandomGeneration::CellMap lonely(3, 3, 0);
    lonely.At(0, 0) = 1;
    lonely.At(1, 0) = 1;
    lonely.At(0, 1) = 1;
    lonely.At(1, 1) = 1;
    // (1, 1) live with 3 live neighbours: still dies under death 9.
    auto next = gen.DoSimulationStep(lonely, 9, 3, 1);
    EXPECT_EQ(next.At(1, 1), 0);
    EXPECT_EQ(next.At(0, 0), 0);
    // (2, 2): off-map 5 + (1,2),(2,1) zero -> 7 > 3: born. (2, 0): off-map 3 + (2,1) -> 4: born.
    EXPECT_EQ(next.At(2, 2), 1);
    EXPECT_EQ(next.At(2, 0), 1);
    // (1, 2): off-map 3 + (0,2),(2,2),(2,1) -> 6: born.
    EXPECT_EQ(next.At(1, 2), 1);
    // No live cell survives a step of any grid.
    auto again = gen.DoSimulationStep(next, 9, 3, 1);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (next.At(x, y) == 1) {
                EXPECT_EQ(again.At(x, y), 0);
            }
}

TEST(RandomGenerationTest, BirthNeedsFourMatchingNeighbours) {
    RandomGeneration gen;
    // Centre of a 5 x 5 grid, all neighbours in bounds: born with exactly 4 zero neighbours, not 3.
    for (int zeros = 0; zeros <= 8; ++zeros) {
        RandomGeneration::CellMap m(5, 5, 3);
        m.At(2, 2) = 0;
        int placed = 0;
        for (int dx = -1; dx <= 1 && placed < zeros; ++dx)
            for (int dy = -1; dy <= 1 && placed < zeros; ++dy) {
                if (dx == 0 && dy == 0) continue;
                m.At(2 + dx, 2 + dy) = 0;
                ++placed;
            }
        EXPECT_EQ(gen.DoSimulationStep(m, 9, 3, 3).At(2, 2), zeros >= 4 ? 3 : 0) << zeros;
    }
}

TEST(RandomGenerationTest, HighlightLayersFollowFreeCells) {
    MapFixture f;
    f.gen.GenerateMap_NewGame(7, 25);
    for (int a = 0; a < 5; ++a) {
        int expected = 0;
        for (int x = 0; x < 25; ++x)
            for (int y = 0; y < 25; ++y) {
                const bool free = f.gen.buildingMap->At(x, y) == -1 && f.gen.Cellmap().At(x, y) == a;
                expected += free;
                EXPECT_EQ(f.gen.tileMapMask[a]->HasTile({x, y}), free);
            }
        EXPECT_EQ(f.gen.tileMapMask[a]->TileCount(), expected);
        EXPECT_EQ(f.gen.tileMapMaskEmpty[a], expected == 0);
    }
    // Build on every free coal cell: the coal layer empties and says so.
    for (int x = 0; x < 25; ++x)
        for (int y = 0; y < 25; ++y)
            if (f.gen.Cellmap().At(x, y) == 0) f.gen.buildingMap->At(x, y) = 1;
    f.gen.MaskTilemapCreation();
    EXPECT_TRUE(f.gen.tileMapMaskEmpty[0]);
    EXPECT_EQ(f.gen.tileMapMask[0]->TileCount(), 0);
    EXPECT_FALSE(f.gen.tileMapMaskEmpty[4]);
}

// The cell-by-cell update leaves the layers and their empty flags as a whole rebuild would, through
// buildings placed and demolished, every cell of one kind filled, and layers cleared in between.
TEST(RandomGenerationTest, HighlightUpdateMatchesRebuild) {
    MapFixture f, g;
    f.gen.GenerateMap_NewGame(7, 25);
    g.gen.GenerateMap_NewGame(7, 25);
    auto same = [&](const char* step) {
        g.gen.buildingMap = f.gen.buildingMap;
        g.gen.MaskTilemapCreation();
        for (int a = 0; a < 5; ++a) {
            EXPECT_EQ(f.gen.tileMapMaskEmpty[a], g.gen.tileMapMaskEmpty[a]) << step << " layer " << a;
            EXPECT_EQ(f.gen.tileMapMask[a]->TileCount(), g.gen.tileMapMask[a]->TileCount()) << step;
            for (int x = 0; x < 25; ++x)
                for (int y = 0; y < 25; ++y)
                    ASSERT_EQ(f.gen.tileMapMask[a]->HasTile({x, y}), g.gen.tileMapMask[a]->HasTile({x, y}))
                        << step << " layer " << a << " at " << x << "," << y;
        }
    };
    auto& cells = *f.gen.buildingMap;
    cells.At(0, 0) = 2;
    cells.At(5, 6) = 0;
    f.gen.MaskTilemapUpdate();
    same("placed");
    cells.At(0, 0) = -1;
    cells.At(24, 24) = 7;
    f.gen.MaskTilemapUpdate();
    same("demolished and placed");
    for (int x = 0; x < 25; ++x)
        for (int y = 0; y < 25; ++y)
            if (f.gen.Cellmap().At(x, y) == 0 && cells.At(x, y) == -1) cells.At(x, y) = 1;
    f.gen.MaskTilemapUpdate();
    EXPECT_TRUE(f.gen.tileMapMaskEmpty[0]);
    same("every coal cell built");
    f.gen.TileMapReset();
    cells.At(5, 6) = -1;
    f.gen.MaskTilemapUpdate();
    same("after the layers were cleared");
}

TEST(RandomGenerationTest, TileKindsByName) {
    MapFixture f;
    f.gen.GenerateMap_NewGame(5, 25);
    engine::TileLayer& layer = *f.gen.tileMap;
    struct Case {
        const char* tile;
        int code;
    } cases[] = {{"BlockCoal", 0},  {"BlockIron", 1},   {"BlockCopper", 2},
                 {"BlockStone", 3}, {"BlockGround", 4}, {"BlockMask", 4},
                 {"", -1}};
    for (const Case& c : cases) {
        layer.SetTile(engine::Cell{0, 0}, c.tile);
        EXPECT_EQ(f.gen.GetWhatTileIntByName({0, 0}), c.code) << c.tile;
    }
    EXPECT_EQ(f.gen.GetWhatTileIntByName({-1, 0}), -1);
    f.gen.TileMapReset();
    EXPECT_EQ(layer.TileCount(), 0);
    for (auto* mask : f.gen.tileMapMask) EXPECT_EQ(mask->TileCount(), 0);
}

TEST(RandomGenerationTest, ClockSeedTextAndReseed) {
    MapFixture f;
    // The fixed clock's ticks have the seed as their low 32 bits.
    f.gen.GenerateMap_NewGame(0, 50);
    EXPECT_EQ(f.gen.seed, 777);
    EXPECT_EQ(f.gen.sizeAndSeedText, "MapSize : 50x50\nSeed : 777");
    // Afterwards the generator runs from the milliseconds since start, not from the map seed.
    engine::Random expected;
    expected.Seed(f.clock.MillisecondsSinceStart());
    EXPECT_EQ(f.random.NextU32(), expected.NextU32());
    MapFixture g;
    g.gen.GenerateMap_NewGame(777, 50);
    EXPECT_EQ(f.gen.Cellmap(), g.gen.Cellmap());
}

// A loaded game's buildings come back on their cells through the building catalogue, counted and
// listed by number, without sound and without charging.
TEST(RandomGenerationTest, LoadedGameRebuildsItsBuildings) {
    MapFixture fresh;
    fresh.gen.GenerateMap_NewGame(31337, 25);

    testing::HeadlessGame game;
    game.Boot();
    game.RunSeconds(1.1f);
    RandomGeneration& gen = RandomGeneration::Instance();
    gen.seed = 31337;
    gen.width = gen.height = 25;
    gen.buildingMap = fresh.gen.buildingMap;
    gen.buildingMap->At(3, 4) = 5;
    gen.buildingMap->At(20, 1) = 0;
    const float money = PlayerHelper::Instance().Money();
    game.sound.Check();
    gen.Map_Init();
    EXPECT_EQ(gen.Cellmap(), fresh.gen.Cellmap());
    const BuildHelper& build = BuildHelper::Instance();
    ASSERT_EQ(build.BuildingList[5].size(), 1u);
    ASSERT_EQ(build.BuildingList[0].size(), 1u);
    EXPECT_EQ(build.BuildingList[5][0]->cell, (engine::Cell{3, 4}));
    EXPECT_EQ(build.BuildingList[0][0]->cell, (engine::Cell{20, 1}));
    EXPECT_EQ(build.OwnedNumberOfBuilding[5], 1);
    EXPECT_EQ(build.OwnedNumberOfBuilding[0], 1);
    EXPECT_EQ(PlayerHelper::Instance().Money(), money);
    EXPECT_TRUE(game.sound.SinceCheck().empty());
    EXPECT_EQ(gen.buildingMap->At(12, 12), -99);
    // The occupied cells are not highlighted.
    EXPECT_FALSE(gen.tileMapMask[gen.Cellmap().At(3, 4)]->HasTile({3, 4}));

    // No building map: no game, nothing to do.
    MapFixture none;
    none.gen.Map_Init();
    EXPECT_EQ(none.gen.tileMap->TileCount(), 0);
}

TEST(RandomGenerationTest, SavedBuildingMapOfTheWrongSizeIsReplaced) {
    testing::HeadlessGame game;
    game.Boot();
    game.RunSeconds(1.1f);
    RandomGeneration& gen = RandomGeneration::Instance();
    gen.seed = 9;
    gen.width = gen.height = 50;
    gen.buildingMap = RandomGeneration::CellMap(25, 25, 3);
    gen.Map_Init();
    EXPECT_EQ(BuildHelper::Instance().OwnedNumberOfBuilding[3], 0);
    ASSERT_EQ(gen.buildingMap->Width(), 50);
    EXPECT_EQ(gen.buildingMap->At(25, 25), -99);
}

}  // namespace
}  // namespace gunworks
