#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/Sprite.h"
#include "engine/world/TileLayer.h"

namespace engine {

// The map seen through the camera: tile layers drawn in the order they were added, then sprites in
// sorting order. Sprites may carry a box collider on a named collision layer for point queries.
class World {
  public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TileSet& Tiles() { return tiles_; }
    const TileSet& Tiles() const { return tiles_; }

    // Adds a tile layer at the end of the drawing order. A layer of that name that exists already is
    // resized (and cleared) and returned instead.
    TileLayer& AddLayer(std::string name, int width = 0, int height = 0);
    TileLayer* Layer(std::string_view name);
    const TileLayer* Layer(std::string_view name) const;
    const std::vector<std::unique_ptr<TileLayer>>& Layers() const { return layers_; }

    // Sprites live until destroyed; their addresses stay valid until then.
    Sprite& CreateSprite(std::string art = {});
    // Removes a sprite at once. A sprite of another world is left alone.
    void DestroySprite(Sprite& sprite);
    void DestroyAllSprites();
    size_t SpriteCount() const { return sprites_.size(); }
    const std::vector<std::unique_ptr<Sprite>>& Sprites() const { return sprites_; }

    // Index of a named collision layer, made on first use.
    int CollisionLayer(std::string_view name);
    // -1 for a name not in use.
    int FindCollisionLayer(std::string_view name) const;
    // Gives a sprite a box collider on a named layer.
    void SetCollider(Sprite& sprite, std::string_view layerName, Vec2 size, Vec2 offset = {});

    // The active sprites whose enabled colliders on the layer contain the point (edges included).
    std::vector<Sprite*> QueryPoint(std::string_view layerName, Vec2 point) const;
    std::vector<Sprite*> QueryPoint(int layer, Vec2 point) const;
    void QueryPoint(int layer, Vec2 point, std::vector<Sprite*>& out) const;

    // Active sprites in drawing order: by sorting order, then by creation. Valid until the next call
    // or the next sprite change.
    const std::vector<Sprite*>& DrawList();

    // Runs the animation clock of every active sprite.
    void Update(float seconds);

  private:
    TileSet tiles_;
    std::vector<std::unique_ptr<TileLayer>> layers_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::vector<std::string> collisionLayers_;
    std::vector<Sprite*> order_;
    std::vector<Sprite*> drawList_;
    bool orderStale_ = true;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
