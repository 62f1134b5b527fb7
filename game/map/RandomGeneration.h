#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Grid.h"
#include "engine/world/TileLayer.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Clock;
class Label;
class Random;
class Sprite;
class World;
}  // namespace engine

namespace gunworks {

// The seeded map: plain ground with coal, iron, copper and stone deposits grown by a cellular
// automaton, the reserved 3 x 3 headquarters block in the middle, the building map and one
// highlight layer per tile kind. A saved game keeps only seed, size and building map; the deposits
// are grown again from the seed, so a seed and size always give the same map.
class RandomGeneration : public Manager<RandomGeneration> {
  public:
    static constexpr int32_t centerBuildNum = -99;
    static constexpr int32_t smallSize = 25;
    static constexpr int32_t mediumSize = 50;
    static constexpr int32_t largeSize = 75;

    using CellMap = engine::Grid<int32_t>;

    RandomGeneration() = default;
    ~RandomGeneration();
    RandomGeneration(const RandomGeneration&) = delete;
    RandomGeneration& operator=(const RandomGeneration&) = delete;
    // The tile layers and the headquarters sprite into the game's world, the size-and-seed label,
    // the generator, the clock and the camera; registers with the console.
    void Bind(engine::Binder& b) override;
    // The first free cell (x outer, y inner) of tile kind `kind`, if any.
    std::optional<engine::Cell> FindFreeCell(int32_t kind) const;

    int32_t seed = 0;
    // -1 free, centerBuildNum the headquarters block, 0..7 the building standing there.
    std::optional<CellMap> buildingMap;
    int32_t width = 0;
    int32_t height = 0;
    engine::TileLayer* tileMap = nullptr;
    // Layer state 0 (plain ground) and states 1..4 (the deposits; later ones cover earlier ones).
    std::array<std::string, 5> tiles = {"BlockGround", "BlockCoal", "BlockIron", "BlockCopper", "BlockStone"};
    std::array<engine::TileLayer*, 5> tileMapMask{};
    std::string tileMask = "BlockMask";
    std::vector<bool> tileMapMaskEmpty;
    engine::Label* sizeAndSeedShow = nullptr;
    // The size-and-seed text, also kept when no label is bound.
    std::string sizeAndSeedText;

    const float chanceToStartAlive = 0.45f;
    const int32_t numberOfSteps = 6;
    const int32_t death = 9;
    const int32_t birth = 3;

    // The game's generator and clock, set in Bind.
    engine::Random* random = nullptr;
    engine::Clock* clock = nullptr;
    // The headquarters sprite, whose drawing order follows the map size.
    engine::Sprite* headquarters = nullptr;
    // The world that holds the layers and the headquarters sprite.
    engine::World* world = nullptr;
    int32_t headquartersSortingOrder = 0;

    // Defines the map's tiles and adds the ground layer and the five highlight layers to a world,
    // binding them here.
    void CreateLayers(engine::World& world);

    void GenerateMap_NewGame(int32_t seed, int32_t mapsize);
    void Map_Init();
    void TileMapReset();
    // 0 coal, 1 iron, 2 copper, 3 stone, 4 any other tile (plain ground), -1 no tile.
    int32_t GetWhatTileIntByName(engine::Cell position) const;
    void MaskTilemapCreation();
    // The same result as MaskTilemapCreation, touching only the cells whose building changed since
    // the layers were last made (a building placed or demolished changes one): a pass over the
    // building map against the copy the layers were made from, where a rebuild sets every cell of
    // every layer. Falls back to the whole rebuild when there is no such copy (the map was grown
    // again, resized or its layers cleared).
    void MaskTilemapUpdate();

    // The layer origin (a, a): -12.5 for 25 cells, -25.5 for 50, -37.5 for 75.
    static float MapOrigin(int32_t size);
    const CellMap& Cellmap() const { return cellmap; }

    // The automaton's steps, public for the map tests.
    CellMap InitialiseMap(CellMap map, int32_t state);
    int32_t CountAliveNeighbours(const CellMap& map, int32_t x, int32_t y, int32_t state) const;
    CellMap DoSimulationStep(const CellMap& oldMap, int32_t deathLimit, int32_t birthLimit,
                             int32_t states) const;

  private:
    void SetSeed();
    void GenerateMap();
    void Sub_Create(int32_t state);
    void DrawTiles(const CellMap& createMap, int32_t state);
    void CellMapAdjust();
    void BuildingInfoLoad();

    // Sets the highlight of cell (x, y) in every layer from its building and tile kind.
    void MaskCellSet(int32_t x, int32_t y);

    CellMap cellmap;
    // The building map the highlight layers were last made from, and the free cells each layer marks.
    std::vector<int32_t> maskBuiltFrom;
    std::vector<int32_t> maskFreeCount;
    std::array<engine::TileId, 5> tileIds{};
    engine::TileId maskId = engine::kNoTile;
};

}  // namespace gunworks
