#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/world/WorldRect.h"

namespace engine {

class Node;

// The named animation state of a sprite and where it is in its cycle.
struct SpriteAnimation {
    std::string state;
    // Point in the cycle, 0 at the start and 1 at the end.
    float normalizedTime = 0.0f;
    // Length of one cycle in seconds, and how fast it runs (0 holds it).
    float cycleSeconds = 1.0f;
    float speed = 1.0f;
    // A looping state wraps back to 0; another stops at the end.
    bool loop = true;

    // Starts a state at a point of its cycle (wrapped into [0, 1) for a looping state).
    void Play(std::string_view stateName, float startTime = 0.0f);
    void Advance(float seconds);
    bool Finished() const { return !loop && normalizedTime >= 1.0f; }
    // Frame to draw from a strip of `frameCount` frames.
    int Frame(int frameCount) const;
};

// An axis-aligned box around the sprite's position (plus `offset`), on one collision layer of the world.
struct BoxCollider {
    int layer = 0;
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{};
    bool enabled = true;
};

// A picture in the world. Sprites draw after the tile layers, in sorting order; equal orders draw in
// the order the sprites were made.
class Sprite {
  public:
    // Where the sprite stands, in world units; `pivot` is the point of the picture placed there
    // (fractions of its size, 0, 0 bottom-left).
    Vec2 position{};
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    std::string art;
    int sortingOrder = 0;
    Color tint{};
    bool active = true;
    SpriteAnimation animation;
    std::optional<BoxCollider> collider;
    // The scene object this sprite belongs to, if any, so a query can lead back to it.
    Node* owner = nullptr;

    void Play(std::string_view stateName, float normalizedTime = 0.0f) {
        animation.Play(stateName, normalizedTime);
    }
    // The part of the world the picture covers.
    WorldRect Bounds() const {
        Vec2 min{position.x - pivot.x * size.x, position.y - pivot.y * size.y};
        return {min, {min.x + size.x, min.y + size.y}};
    }
    bool ColliderContains(Vec2 p) const;
    // Creation number: fixes the drawing order among equal sorting orders.
    uint64_t Serial() const { return serial_; }

  private:
    friend class World;
    uint64_t serial_ = 0;
    size_t index_ = 0;
};

}  // namespace engine
