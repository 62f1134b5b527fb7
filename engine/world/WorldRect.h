#pragma once
#include "engine/core/Geometry.h"

namespace engine {

// A rectangle in world units, y up.
struct WorldRect {
    Vec2 min{};
    Vec2 max{};
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const WorldRect& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    friend bool operator==(const WorldRect&, const WorldRect&) = default;
};

}  // namespace engine
