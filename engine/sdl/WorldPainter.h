#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/sdl/Painter.h"
#include "engine/world/Camera.h"
#include "engine/world/World.h"

struct SDL_Texture;

namespace engine::sdl {

// Draws a world through an orthographic camera: tile layers as pre-rendered chunk textures that are
// redrawn only when a cell of the chunk changes (or the zoom moves to another resolution step), then
// the active sprites in sorting order. Close up, where a chunk texture would be huge, the visible
// tiles are drawn one by one instead, straight from the sharp SVG rasterization.
// Whatever lies wholly under an opaque part of the interface (Painter::Covered) is skipped.
// The camera's screen is the canvas: camera.screenSize should be the scene's canvas size.
class WorldPainter {
  public:
    explicit WorldPainter(Painter& painter) : painter_(painter) {}
    ~WorldPainter();
    WorldPainter(const WorldPainter&) = delete;
    WorldPainter& operator=(const WorldPainter&) = delete;

    void Draw(const World& world, const Camera& camera);
    // Forgets every chunk texture (the renderer lost its textures, or the tile set was redefined).
    void Clear();

    // Chunk textures drawn anew since construction, and those held now (for tests and the bench).
    uint64_t ChunksRendered() const { return chunksRendered_; }
    size_t ChunksHeld() const { return chunks_.size(); }

    // Above this many output pixels per tile, tiles are drawn directly rather than through chunks.
    static constexpr int kMaxChunkTilePixels = 48;

  private:
    struct Chunk {
        SDL_Texture* texture = nullptr;  // nullptr: the chunk holds no tile
        uint32_t version = 0;
        int tilePixels = 0;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<const TileLayer*, int, int>;
    void DrawLayer(const TileLayer& layer, const Camera& camera);
    void DrawLayerDirect(const TileLayer& layer, const Camera& camera, int cx0, int cy0, int cx1, int cy1);
    void RenderChunk(const TileLayer& layer, int cx, int cy, int tilePixels, Chunk& chunk);
    void DrawSprites(const World& world, const Camera& camera);
    Rect ToCanvas(const Camera& camera, Vec2 worldMin, Vec2 worldMax) const;

    Painter& painter_;
    std::map<Key, Chunk> chunks_;
    std::vector<const Sprite*> sprites_;
    uint64_t frame_ = 0;
    uint64_t chunksRendered_ = 0;
};

}  // namespace engine::sdl
