/*
 * Maps tile names to small ids and keeps grids of those ids, with counters that tell a renderer
 * what changed. A name is resolved through the tile set, then the write by id checks the cell and
 * the id, and a real change raises both the chunk's counter and the layer's. A layer holds only a
 * pointer to its tile set, so the set must outlive it.
 */
#include "engine/world/TileLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace engine {

TileSet::TileSet() {
    // Takes up id 0, kNoTile, so real tiles start at 1 and Get has an empty tile to return.
    tiles_.push_back({});
}

TileId TileSet::Define(std::string_view name, std::string_view sprite, Color tint) {
    if (name.empty()) return kNoTile;
    std::string spriteName(sprite.empty() ? name : sprite);
    // Redefining a name keeps its id, so cells that already hold it stay valid.
    if (auto it = byName_.find(name); it != byName_.end()) {
        tiles_[it->second].sprite = std::move(spriteName);
        tiles_[it->second].tint = tint;
        return it->second;
    }
    // The size is the next id: 65535 still fits, but 65536 would wrap to 0, which is kNoTile.
    if (tiles_.size() > std::numeric_limits<TileId>::max()) return kNoTile;
    auto id = static_cast<TileId>(tiles_.size());
    tiles_.push_back({std::string(name), std::move(spriteName), tint});
    byName_.emplace(std::string(name), id);
    return id;
}

TileId TileSet::Find(std::string_view name) const {
    // A game has a handful of tiles: a scan beats hashing the name.
    if (tiles_.size() <= 32) {
        for (size_t i = 1; i < tiles_.size(); ++i)
            if (tiles_[i].name == name) return static_cast<TileId>(i);
        return kNoTile;
    }
    auto it = byName_.find(name);
    return it == byName_.end() ? kNoTile : it->second;
}

TileLayer::TileLayer(std::string name, const TileSet& tiles, int width, int height)
    : name_(std::move(name)), tiles_(&tiles) {
    Resize(width, height);
}

void TileLayer::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    cells_.assign(static_cast<size_t>(width_) * height_, kNoTile);
    // Fresh chunks start past 0 so a renderer that drew the old grid sees every chunk as changed.
    chunkVersions_.assign(static_cast<size_t>(ChunksX()) * ChunksY(), static_cast<uint32_t>(version_ + 1));
    tileCount_ = 0;
    // Touch raises both counters, so no chunk counter is ahead of version_; short of a 32-bit
    // wrap, version_ + 1 is therefore new to every chunk.
    ++version_;
}

bool TileLayer::SetTile(Cell c, std::string_view tileName) {
    if (tileName.empty()) return SetTile(c, kNoTile);
    TileId id = tiles_->Find(tileName);
    return id != kNoTile && SetTile(c, id);
}

bool TileLayer::SetTile(Cell c, TileId id) {
    if (!InBounds(c) || id >= tiles_->Size()) return false;
    TileId& cell = cells_[Index(c)];
    // Counts as success but leaves the counters alone, so nothing is redrawn.
    if (cell == id) return true;
    // Gives +1 for filling an empty cell, -1 for clearing a full one and 0 for replacing a tile.
    tileCount_ += (id != kNoTile) - (cell != kNoTile);
    cell = id;
    Touch(c);
    return true;
}

void TileLayer::ClearAllTiles() {
    if (tileCount_ == 0) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            TileId& cell = cells_[Index({x, y})];
            // Empty cells are skipped so that chunks without tiles keep their counters.
            if (cell == kNoTile) continue;
            cell = kNoTile;
            Touch({x, y});
        }
    tileCount_ = 0;
}

void TileLayer::Touch(Cell c) {
    Cell chunk = ChunkOf(c);
    ++chunkVersions_[static_cast<size_t>(chunk.y) * ChunksX() + chunk.x];
    ++version_;
}

uint32_t TileLayer::ChunkVersion(int chunkX, int chunkY) const {
    if (chunkX < 0 || chunkY < 0 || chunkX >= ChunksX() || chunkY >= ChunksY()) return 0;
    return chunkVersions_[static_cast<size_t>(chunkY) * ChunksX() + chunkX];
}

Vec2 TileLayer::CellCorner(Cell c) const {
    return {origin.x + static_cast<float>(c.x) * cellSize, origin.y + static_cast<float>(c.y) * cellSize};
}

Vec2 TileLayer::CellToWorld(Cell c) const {
    return {origin.x + (static_cast<float>(c.x) + tileAnchor.x) * cellSize,
            origin.y + (static_cast<float>(c.y) + tileAnchor.y) * cellSize};
}

namespace {

// Floor to int, saturating at the int range; a value that is not a number gives INT_MIN.
int FloorToCell(float v) {
    if (std::isnan(v)) return INT_MIN;
    float f = std::floor(v);
    if (f <= static_cast<float>(INT_MIN)) return INT_MIN;
    // As a float INT_MAX rounds up to 2147483648, so >= also stops that value, whose cast to int
    // would be undefined.
    if (f >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(f);
}

}  // namespace

Cell TileLayer::WorldToCell(Vec2 p) const {
    float size = cellSize > 0.0f ? cellSize : 1.0f;
    return {FloorToCell((p.x - origin.x) / size), FloorToCell((p.y - origin.y) / size)};
}

}  // namespace engine
