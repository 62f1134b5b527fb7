/*
 * Owns the tile layers and sprites, answers point queries and builds the list of sprites to draw.
 * Sprites are held by unique_ptr, so growing or reordering the vector leaves their addresses
 * alone. Each sprite stores its slot for quick removal, while its serial settles ties in drawing
 * order. Creating or destroying a sprite marks the cached order stale, and DrawList rebuilds it on
 * its next call.
 */
#include "engine/world/World.h"

#include <algorithm>

namespace engine {

TileLayer& World::AddLayer(std::string name, int width, int height) {
    if (TileLayer* existing = Layer(name)) {
        existing->Resize(width, height);
        return *existing;
    }
    layers_.push_back(std::make_unique<TileLayer>(std::move(name), tiles_, width, height));
    return *layers_.back();
}

TileLayer* World::Layer(std::string_view name) {
    for (auto& layer : layers_)
        if (layer->Name() == name) return layer.get();
    return nullptr;
}

const TileLayer* World::Layer(std::string_view name) const {
    // The other overload changes nothing, so the cast only spares a second copy of the loop.
    return const_cast<World*>(this)->Layer(name);
}

Sprite& World::CreateSprite(std::string art) {
    auto sprite = std::make_unique<Sprite>();
    sprite->art = std::move(art);
    sprite->serial_ = nextSerial_++;
    sprite->index_ = sprites_.size();
    sprites_.push_back(std::move(sprite));
    orderStale_ = true;
    return *sprites_.back();
}

void World::DestroySprite(Sprite& sprite) {
    size_t i = sprite.index_;
    // A sprite of another world may carry an index that is in range here, so the address must
    // match too.
    if (i >= sprites_.size() || sprites_[i].get() != &sprite) return;
    // Swap with the last one: destroying every building of a full map stays linear.
    if (i + 1 != sprites_.size()) {
        // This assignment destroys `sprite`, so the reference must not be used after it.
        sprites_[i] = std::move(sprites_.back());
        sprites_[i]->index_ = i;
    }
    sprites_.pop_back();
    // order_ still holds the destroyed sprite's pointer; without this mark DrawList would read it.
    orderStale_ = true;
}

void World::DestroyAllSprites() {
    sprites_.clear();
    orderStale_ = true;
}

int World::CollisionLayer(std::string_view name) {
    int found = FindCollisionLayer(name);
    if (found >= 0) return found;
    // Names are only appended, so the index a collider stores keeps its meaning.
    collisionLayers_.emplace_back(name);
    return static_cast<int>(collisionLayers_.size()) - 1;
}

int World::FindCollisionLayer(std::string_view name) const {
    for (size_t i = 0; i < collisionLayers_.size(); ++i)
        if (collisionLayers_[i] == name) return static_cast<int>(i);
    return -1;
}

void World::SetCollider(Sprite& sprite, std::string_view layerName, Vec2 size, Vec2 offset) {
    // Replaces a collider the sprite already has, and enables the new one.
    sprite.collider = BoxCollider{CollisionLayer(layerName), size, offset, true};
}

std::vector<Sprite*> World::QueryPoint(std::string_view layerName, Vec2 point) const {
    // Only looks the name up, so querying an unknown layer does not create it.
    int layer = FindCollisionLayer(layerName);
    if (layer < 0) return {};
    return QueryPoint(layer, point);
}

std::vector<Sprite*> World::QueryPoint(int layer, Vec2 point) const {
    std::vector<Sprite*> out;
    QueryPoint(layer, point, out);
    return out;
}

void World::QueryPoint(int layer, Vec2 point, std::vector<Sprite*>& out) const {
    out.clear();
    for (auto& s : sprites_)
        if (s->active && s->collider && s->collider->layer == layer && s->ColliderContains(point))
            out.push_back(s.get());
}

const std::vector<Sprite*>& World::DrawList() {
    auto before = [](const Sprite* a, const Sprite* b) {
        // The swap in DestroySprite shuffles sprites_, so creation order has to come from the
        // serial.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->serial_ < b->serial_;
    };
    if (orderStale_) {
        order_.clear();
        for (auto& s : sprites_) order_.push_back(s.get());
        orderStale_ = false;
    }
    // Sorting orders are plain fields, so check the cached order each time; it is usually still sorted.
    if (!std::is_sorted(order_.begin(), order_.end(), before))
        std::sort(order_.begin(), order_.end(), before);
    drawList_.clear();
    // Filtered on every call, so switching `active` needs no stale mark.
    for (Sprite* s : order_)
        if (s->active) drawList_.push_back(s);
    return drawList_;
}

void World::Update(float seconds) {
    for (auto& s : sprites_)
        if (s->active) s->animation.Advance(seconds);
}

}  // namespace engine
