#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/world/World.h"

using namespace engine;

namespace {

// The large map: 75 cells of one unit, centred on the world origin, objects at the cell centres.
struct LargeMap : ::testing::Test {
    World world;
    TileLayer* ground = nullptr;
    void SetUp() override {
        world.Tiles().Define("Ground", "tile_ground");
        world.Tiles().Define("BlockCoal", "tile_coal", Color{0.5f, 0.5f, 0.5f, 1.0f});
        ground = &world.AddLayer("Ground", 75, 75);
        ground->origin = {-37.5f, -37.5f};
    }
};

}  // namespace

TEST_F(LargeMap, CellAndWorldConversions) {
    struct Case {
        Vec2 world;
        Cell cell;
    };
    // Floors, not truncation: points left of and below the origin fall in negative cells.
    const Case cases[] = {
        {{0.0f, 0.0f}, {37, 37}},     {{-37.5f, -37.5f}, {0, 0}},    {{-37.51f, -37.5f}, {-1, 0}},
        {{-38.0f, -40.2f}, {-1, -3}}, {{37.49f, 37.49f}, {74, 74}},  {{37.5f, 0.0f}, {75, 37}},
        {{-1.0f, 1.0f}, {36, 38}},    {{-100.0f, 2.25f}, {-63, 39}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ground->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    }
    // A cell's anchored point lies inside it and converts back to it, also outside the grid.
    for (Cell cell : {Cell{0, 0}, Cell{37, 37}, Cell{74, 3}, Cell{-5, -1}, Cell{80, -20}}) {
        Vec2 p = ground->CellToWorld(cell);
        EXPECT_EQ(ground->WorldToCell(p), cell);
        EXPECT_EQ(ground->WorldToCell(ground->CellCorner(cell)), cell);
    }
    EXPECT_EQ(ground->CellToWorld({37, 37}), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(ground->CellCorner({0, 0}), (Vec2{-37.5f, -37.5f}));
}

TEST(TileLayer, AnchorOriginAndCellSize) {
    TileSet tiles;
    TileLayer layer("L", tiles, 10, 10);
    layer.origin = {2.0f, -3.0f};
    layer.cellSize = 0.5f;
    layer.tileAnchor = {0.0f, 1.0f};
    EXPECT_EQ(layer.CellToWorld({4, 2}), (Vec2{4.0f, -1.5f}));
    EXPECT_EQ(layer.WorldToCell({4.0f, -1.51f}), (Cell{4, 2}));
    EXPECT_EQ(layer.WorldToCell({1.99f, -3.01f}), (Cell{-1, -1}));
    // Points that are not numbers or are huge land far outside, never in the grid and never UB.
    float inf = std::numeric_limits<float>::infinity();
    for (Vec2 p : {Vec2{std::nanf(""), 0.0f}, Vec2{inf, -inf}, Vec2{1e30f, 1e30f}})
        EXPECT_FALSE(layer.InBounds(layer.WorldToCell(p)));
    layer.cellSize = 0.0f;  // a bad cell size reads as one unit instead of dividing by zero
    EXPECT_EQ(layer.WorldToCell({3.5f, -2.5f}), (Cell{1, 0}));
}

TEST_F(LargeMap, SetGetAndClearTiles) {
    EXPECT_TRUE(ground->SetTile({3, 4}, "BlockCoal"));
    EXPECT_EQ(ground->GetTile({3, 4}), "BlockCoal");
    EXPECT_EQ(world.Tiles().Get(ground->TileIdAt({3, 4})).sprite, "tile_coal");
    EXPECT_EQ(ground->GetTile({4, 3}), "");
    // Unknown names and cells outside the grid change nothing.
    EXPECT_FALSE(ground->SetTile({3, 4}, "BlockGold"));
    EXPECT_FALSE(ground->SetTile({75, 0}, "Ground"));
    EXPECT_FALSE(ground->SetTile({-1, 0}, "Ground"));
    EXPECT_EQ(ground->GetTile({3, 4}), "BlockCoal");
    EXPECT_EQ(ground->GetTile({-1, 0}), "");
    EXPECT_EQ(ground->TileCount(), 1);
    // An empty name clears.
    EXPECT_TRUE(ground->SetTile({3, 4}, ""));
    EXPECT_FALSE(ground->HasTile({3, 4}));

    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 75; ++x) ground->SetTile({x, y}, "Ground");
    EXPECT_EQ(ground->TileCount(), 75 * 75);
    ground->ClearAllTiles();
    EXPECT_EQ(ground->TileCount(), 0);
    EXPECT_EQ(ground->GetTile({74, 74}), "");
}

TEST_F(LargeMap, OnlyChangedChunksGetNewVersions) {
    ASSERT_EQ(ground->ChunksX(), 5);  // 75 cells: four full chunks and a part one
    ASSERT_EQ(ground->ChunksY(), 5);
    auto snapshot = [&] {
        std::vector<uint32_t> v;
        for (int cy = 0; cy < 5; ++cy)
            for (int cx = 0; cx < 5; ++cx) v.push_back(ground->ChunkVersion(cx, cy));
        return v;
    };
    auto changed = [&](const std::vector<uint32_t>& before) {
        std::vector<int> out;
        auto after = snapshot();
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) out.push_back(static_cast<int>(i));
        return out;
    };

    auto v0 = snapshot();
    ground->SetTile({15, 15}, "Ground");  // last cell of chunk (0, 0)
    ground->SetTile({16, 0}, "Ground");   // first cell of chunk (1, 0)
    ground->SetTile({74, 74}, "Ground");  // chunk (4, 4)
    EXPECT_EQ(changed(v0), (std::vector<int>{0, 1, 24}));

    auto v1 = snapshot();
    ground->SetTile({15, 15}, "Ground");  // same tile again: no change
    ground->SetTile({80, 80}, "Ground");  // outside: no change
    EXPECT_TRUE(changed(v1).empty());

    ground->ClearAllTiles();  // only chunks that held tiles change
    EXPECT_EQ(changed(v1), (std::vector<int>{0, 1, 24}));

    // A resize makes every chunk read as changed to a renderer holding the old counters.
    auto v2 = snapshot();
    ground->Resize(75, 75);
    auto v3 = snapshot();
    for (size_t i = 0; i < v2.size(); ++i) EXPECT_NE(v3[i], v2[i]) << i;
}

TEST(World, LayersKeepDrawingOrderAndNames) {
    World world;
    world.AddLayer("Ground", 25, 25);
    world.AddLayer("Mask0", 25, 25);
    world.AddLayer("Mask1", 25, 25);
    world.Tiles().Define("Mask");
    world.Layer("Mask0")->SetTile({1, 1}, "Mask");
    // Adding an existing name resizes that layer in place and keeps its position.
    TileLayer& again = world.AddLayer("Mask0", 50, 50);
    EXPECT_EQ(&again, world.Layer("Mask0"));
    EXPECT_EQ(again.Width(), 50);
    EXPECT_EQ(again.TileCount(), 0);
    ASSERT_EQ(world.Layers().size(), 3u);
    EXPECT_EQ(world.Layers()[0]->Name(), "Ground");
    EXPECT_EQ(world.Layers()[1]->Name(), "Mask0");
    EXPECT_EQ(world.Layers()[2]->Name(), "Mask1");
    EXPECT_EQ(world.Layer("Nope"), nullptr);
}

TEST(TileSet, DefineFindAndRedefine) {
    TileSet tiles;
    EXPECT_EQ(tiles.Define(""), kNoTile);
    TileId first = tiles.Define("Mask");
    EXPECT_EQ(tiles.Get(first).sprite, "Mask");  // no sprite given: drawn with its own name
    EXPECT_EQ(tiles.Define("Mask", "highlight", Color{1, 1, 1, 0.5f}), first);
    EXPECT_EQ(tiles.Get(first).sprite, "highlight");
    EXPECT_EQ(tiles.Get(9999).name, "");
    // Past a few dozen tiles lookups go through the name index; both ways must agree.
    for (int i = 0; i < 40; ++i) tiles.Define("T" + std::to_string(i));
    EXPECT_EQ(tiles.Find("Mask"), first);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(tiles.Get(tiles.Find("T" + std::to_string(i))).name, "T" + std::to_string(i));
    EXPECT_EQ(tiles.Find("T40"), kNoTile);
}
