/*
 * Keeps a map of chunk textures, keyed by layer and chunk position, and refreshes it as it paints.
 * Draw advances a frame counter, paints the layers, then the sprites over them, and last releases
 * chunks whose stamp has grown old. DrawLayer picks the chunk route or the direct route by tile
 * size on screen; the chunk route calls RenderChunk just before a stale texture is copied. The map
 * owns the textures through raw pointers, so each path that drops an entry must destroy its
 * texture first.
 */
#include "engine/sdl/WorldPainter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
// Counted in calls to Draw, not in time: a chunk last used in frame 10 is still held in frame 130
// and released in frame 131.
constexpr uint64_t kKeepFrames = 120;
constexpr int kChunk = TileLayer::kChunkSize;

// Clamping comes first because a tint beyond 0 to 1 would not fit a byte. A value of 0.5 gives
// 127.5, which rounds to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Converting a float outside int's range is undefined, so far-off coordinates are pinned to 100
// million either way, which an int holds.
int FloorToInt(float v) {
    return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f)));
}
}  // namespace

// Must run while the SDL renderer still exists, since destroying a renderer also frees its
// textures.
WorldPainter::~WorldPainter() {
    Clear();
}

void WorldPainter::Clear() {
    for (auto& [key, c] : chunks_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    chunks_.clear();
}

// World y grows upwards and canvas y downwards, so the canvas rectangle's top left comes from the
// smallest x and the largest y. Swapping the corners would give a negative height.
Rect WorldPainter::ToCanvas(const Camera& camera, Vec2 worldMin, Vec2 worldMax) const {
    Vec2 a = camera.WorldToScreen({worldMin.x, worldMax.y});
    Vec2 b = camera.WorldToScreen({worldMax.x, worldMin.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void WorldPainter::Draw(const World& world, const Camera& camera) {
    ++frame_;
    // A layer skipped here does not refresh its chunks' stamps, so hiding it for long enough also
    // gives back its textures.
    for (const auto& layer : world.Layers())
        if (layer->visible && layer->color.a > 0.0f && layer->TileCount() > 0) DrawLayer(*layer, camera);
    DrawSprites(world, camera);

    // Chunks out of view for a while (scrolled away, an old zoom step, a removed layer) are released.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void WorldPainter::DrawLayer(const TileLayer& layer, const Camera& camera) {
    // Written as a negated test so that NaN is refused along with zero and negatives; the size is
    // a divisor below.
    if (!(layer.cellSize > 0.0f)) return;
    // The visible chunks, with a cell of margin for tiles nudged by the anchor.
    WorldRect view = camera.VisibleRect();
    float chunkWorld = kChunk * layer.cellSize;
    // The bounds are in chunks, widened by a tenth of one: a view starting at 2.05 chunks becomes
    // 1.95 and so takes in chunk 1. Clamping to the layer leaves an empty range when the layer is
    // out of view.
    int cx0 = std::max(0, FloorToInt((view.min.x - layer.origin.x) / chunkWorld - 0.1f));
    int cy0 = std::max(0, FloorToInt((view.min.y - layer.origin.y) / chunkWorld - 0.1f));
    int cx1 = std::min(layer.ChunksX() - 1, FloorToInt((view.max.x - layer.origin.x) / chunkWorld + 0.1f));
    int cy1 = std::min(layer.ChunksY() - 1, FloorToInt((view.max.y - layer.origin.y) / chunkWorld + 0.1f));
    if (cx0 > cx1 || cy0 > cy1) return;

    // World size times canvas units per world unit times output scale gives real output pixels,
    // the unit of the limit it is compared with.
    float tileOnScreen = layer.cellSize * camera.PixelsPerUnit() * painter_.Scale();
    if (tileOnScreen > kMaxChunkTilePixels) {
        DrawLayerDirect(layer, camera, cx0, cy0, cx1, cy1);
        return;
    }
    int tilePixels = ImageCache::Bucket(std::max(1, static_cast<int>(std::ceil(tileOnScreen))));
    // An anchor of 0.5 means no shift. With a cell size of 2, an anchor x of 0 moves the whole
    // chunk one world unit left; the texture itself is rendered without the anchor.
    Vec2 shift{(layer.tileAnchor.x - 0.5f) * layer.cellSize, (layer.tileAnchor.y - 0.5f) * layer.cellSize};
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            Chunk& chunk = chunks_[Key{&layer, cx, cy}];
            chunk.lastUsed = frame_;
            uint32_t version = layer.ChunkVersion(cx, cy);
            // Version and size are recorded even when the chunk turns out empty, so its cells are
            // not searched again until one changes or the resolution step moves.
            if (chunk.version != version || chunk.tilePixels != tilePixels) {
                RenderChunk(layer, cx, cy, tilePixels, chunk);
                chunk.version = version;
                chunk.tilePixels = tilePixels;
            }
            if (!chunk.texture) continue;
            Vec2 min = layer.origin + Vec2{cx * chunkWorld, cy * chunkWorld} + shift;
            Rect r = ToCanvas(camera, min, min + Vec2{chunkWorld, chunkWorld});
            // The layer's color is applied while copying and is not part of the texture, so fading
            // a layer needs no chunk rendered again.
            if (!painter_.Covered(r)) painter_.CopyTexture(chunk.texture, r, layer.color);
        }
}

void WorldPainter::RenderChunk(const TileLayer& layer, int cx, int cy, int tilePixels, Chunk& chunk) {
    ++chunksRendered_;
    SDL_Renderer* r = painter_.Sdl();
    int side = tilePixels * kChunk;
    int w = 0, h = 0;
    if (chunk.texture) SDL_QueryTexture(chunk.texture, nullptr, nullptr, &w, &h);
    bool any = false;
    for (int y = 0; y < kChunk && !any; ++y)
        for (int x = 0; x < kChunk && !any; ++x) any = layer.HasTile({cx * kChunk + x, cy * kChunk + y});
    if (!any) {
        if (chunk.texture) SDL_DestroyTexture(chunk.texture);
        chunk.texture = nullptr;
        return;
    }
    // A texture of the right size is reused, which is the usual case after a cell change; another
    // resolution step needs a new one.
    if (!chunk.texture || w != side || h != side) {
        if (chunk.texture) SDL_DestroyTexture(chunk.texture);
        chunk.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
        if (!chunk.texture) return;
        SDL_SetTextureBlendMode(chunk.texture, SDL_BLENDMODE_BLEND);
    }
    // Rendering happens in the middle of a frame, so the current target is remembered and put back
    // at the end. Otherwise later drawing would land in the chunk.
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, chunk.texture);
    // Clearing to full transparency removes the old picture from a reused texture and lets empty
    // cells show what lies beneath.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    const TileSet& tiles = layer.Tiles();
    for (int y = 0; y < kChunk; ++y)
        for (int x = 0; x < kChunk; ++x) {
            TileId id = layer.TileIdAt({cx * kChunk + x, cy * kChunk + y});
            if (id == kNoTile) continue;
            const Tile& tile = tiles.Get(id);
            const ImageTexture& t = painter_.Images().Get(tile.sprite, tilePixels, tilePixels);
            // Color and alpha modulation stay set on an SDL texture, so both are set before every
            // copy, even for an untinted tile.
            SDL_SetTextureColorMod(t.texture, Byte(tile.tint.r), Byte(tile.tint.g), Byte(tile.tint.b));
            SDL_SetTextureAlphaMod(t.texture, Byte(tile.tint.a));
            // Texture rows run downwards; world rows upwards.
            SDL_Rect d{x * tilePixels, (kChunk - 1 - y) * tilePixels, tilePixels, tilePixels};
            SDL_RenderCopy(r, t.texture, nullptr, &d);
        }
    SDL_SetRenderTarget(r, previous);
}

void WorldPainter::DrawLayerDirect(const TileLayer& layer, const Camera& camera, int cx0, int cy0, int cx1,
                                   int cy1) {
    WorldRect view = camera.VisibleRect();
    // The extra cell on each side catches tiles that the anchor pushes into view.
    int x0 = std::max(cx0 * kChunk, FloorToInt((view.min.x - layer.origin.x) / layer.cellSize) - 1);
    int y0 = std::max(cy0 * kChunk, FloorToInt((view.min.y - layer.origin.y) / layer.cellSize) - 1);
    // The last chunk may reach past the layer's edge, so the range also stops at the layer's own
    // width and height.
    int x1 = std::min(std::min((cx1 + 1) * kChunk, layer.Width()) - 1,
                      FloorToInt((view.max.x - layer.origin.x) / layer.cellSize) + 1);
    int y1 = std::min(std::min((cy1 + 1) * kChunk, layer.Height()) - 1,
                      FloorToInt((view.max.y - layer.origin.y) / layer.cellSize) + 1);
    const TileSet& tiles = layer.Tiles();
    Vec2 half{layer.cellSize * 0.5f, layer.cellSize * 0.5f};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            TileId id = layer.TileIdAt({x, y});
            if (id == kNoTile) continue;
            const Tile& tile = tiles.Get(id);
            Vec2 c = layer.CellToWorld({x, y});
            Rect r = ToCanvas(camera, c - half, c + half);
            // No chunk texture holds the tint here, so both colors combine in one step: a tile
            // alpha of 0.5 in a layer of 0.5 draws at 0.25.
            if (!painter_.Covered(r)) painter_.DrawImage(tile.sprite, r, Multiply(tile.tint, layer.color));
        }
}

void WorldPainter::DrawSprites(const World& world, const Camera& camera) {
    sprites_.clear();
    WorldRect view = camera.VisibleRect();
    for (const auto& s : world.Sprites()) {
        if (!s->active || s->art.empty() || s->tint.a <= 0.0f) continue;
        if (!view.Overlaps(s->Bounds())) continue;
        sprites_.push_back(s.get());
    }
    // std::sort does not keep equal elements in order. Falling back to the serial stops
    // overlapping sprites of one sorting order from swapping places between frames.
    std::sort(sprites_.begin(), sprites_.end(), [](const Sprite* a, const Sprite* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->Serial() < b->Serial();
    });
    for (const Sprite* s : sprites_) {
        WorldRect b = s->Bounds();
        Rect r = ToCanvas(camera, b.min, b.max);
        if (!painter_.Covered(r)) painter_.DrawImage(s->art, r, s->tint);
    }
}

}  // namespace engine::sdl
