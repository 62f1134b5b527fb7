#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// A cell of a tile grid. x grows to the right, y upwards, like world coordinates.
struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(Cell, Cell) = default;
};

// A kind of tile: the name the game refers to it by, the sprite it is drawn with and a tint.
struct Tile {
    std::string name;
    std::string sprite;
    Color tint{};
};

using TileId = uint16_t;
inline constexpr TileId kNoTile = 0;

// The tiles the layers of a world may hold. Ids are small and stable, so a layer stores one per cell.
class TileSet {
  public:
    TileSet();
    // Adds a tile, or updates the sprite and tint of the tile of that name. An empty sprite name draws
    // the tile with the sprite of its own name. Returns its id (kNoTile for an empty name).
    TileId Define(std::string_view name, std::string_view sprite = {}, Color tint = {});
    // kNoTile when no tile has that name.
    TileId Find(std::string_view name) const;
    // The tile of an id; kNoTile and unknown ids give the empty tile (empty name and sprite).
    const Tile& Get(TileId id) const { return id < tiles_.size() ? tiles_[id] : tiles_[kNoTile]; }
    // Number of ids in use, the empty one included.
    size_t Size() const { return tiles_.size(); }

  private:
    std::vector<Tile> tiles_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, TileId, NameHash, std::equal_to<>> byName_;
};

// A bounded grid of tiles placed in the world. Cell (0, 0) has its lower-left corner at `origin`;
// each cell is `cellSize` world units square. A tile is drawn, and an object on a cell stands, at the
// cell's corner plus `tileAnchor` (fractions of a cell: 0.5, 0.5 is the centre).
//
// The grid is cut into chunks of kChunkSize x kChunkSize cells, each with a change counter, so a
// renderer that remembers the counters it drew redraws only the chunks that changed.
class TileLayer {
  public:
    static constexpr int kChunkSize = 16;

    TileLayer(std::string name, const TileSet& tiles, int width = 0, int height = 0);

    const std::string& Name() const { return name_; }
    const TileSet& Tiles() const { return *tiles_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resizes the grid; every cell becomes empty. Negative sizes count as 0.
    void Resize(int width, int height);
    bool InBounds(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }

    Vec2 origin{};
    float cellSize = 1.0f;
    Vec2 tileAnchor{0.5f, 0.5f};
    // Whole-layer drawing state (highlight layers are shown and hidden as a whole).
    bool visible = true;
    Color color{};

    // Sets a cell by tile name; an empty name clears the cell. Returns false, changing nothing, for a
    // cell outside the grid or a name the tile set does not define.
    bool SetTile(Cell c, std::string_view tileName);
    // Sets a cell by tile id (kNoTile clears). Returns false for a cell outside the grid or an unknown id.
    bool SetTile(Cell c, TileId id);
    void ClearTile(Cell c) { SetTile(c, kNoTile); }
    void ClearAllTiles();
    // The name of the tile on a cell; empty for no tile or a cell outside the grid.
    const std::string& GetTile(Cell c) const { return tiles_->Get(TileIdAt(c)).name; }
    TileId TileIdAt(Cell c) const { return InBounds(c) ? cells_[Index(c)] : kNoTile; }
    bool HasTile(Cell c) const { return TileIdAt(c) != kNoTile; }
    // Number of cells holding a tile.
    int TileCount() const { return tileCount_; }

    // World point of a cell's lower-left corner.
    Vec2 CellCorner(Cell c) const;
    // World point where a cell's tile is drawn and its objects stand: the corner plus the tile anchor.
    Vec2 CellToWorld(Cell c) const;
    // The cell containing a world point (floored, so -0.5 lies in cell -1). Also for points outside the
    // grid; a point that is not a finite number gives a cell far outside.
    Cell WorldToCell(Vec2 p) const;

    int ChunksX() const { return (width_ + kChunkSize - 1) / kChunkSize; }
    int ChunksY() const { return (height_ + kChunkSize - 1) / kChunkSize; }
    // Change counter of a chunk: grows whenever a cell of the chunk changes its tile. 0 outside.
    uint32_t ChunkVersion(int chunkX, int chunkY) const;
    // The chunk a cell lies in.
    static Cell ChunkOf(Cell c) { return {FloorDiv(c.x, kChunkSize), FloorDiv(c.y, kChunkSize)}; }
    // Grows with every change of any cell, and with every resize.
    uint64_t Version() const { return version_; }

  private:
    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    size_t Index(Cell c) const { return static_cast<size_t>(c.y) * width_ + c.x; }
    void Touch(Cell c);

    std::string name_;
    const TileSet* tiles_;
    int width_ = 0;
    int height_ = 0;
    int tileCount_ = 0;
    std::vector<TileId> cells_;
    std::vector<uint32_t> chunkVersions_;
    uint64_t version_ = 0;
};

}  // namespace engine
