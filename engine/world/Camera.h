#pragma once
#include "engine/world/WorldRect.h"

namespace engine {

// An orthographic 2-D camera. It looks at `position` and shows `halfHeight` world units above and
// below it; the half-width follows from the screen's aspect ratio. Screen points are in pixels with
// the origin at the top-left and y growing downwards; world y grows upwards.
struct Camera {
    Vec2 position{};
    float halfHeight = 10.0f;
    Vec2 screenSize{720.0f, 1280.0f};

    float Aspect() const { return ValidScreen() ? screenSize.x / screenSize.y : 1.0f; }
    float HalfWidth() const { return halfHeight * Aspect(); }
    // Screen pixels per world unit.
    float PixelsPerUnit() const {
        return ValidScreen() && halfHeight > 0.0f ? screenSize.y / (2.0f * halfHeight) : 1.0f;
    }

    Vec2 ScreenToWorld(Vec2 screen) const {
        if (!ValidScreen()) return position;
        return {position.x + (screen.x / screenSize.x - 0.5f) * 2.0f * HalfWidth(),
                position.y + (0.5f - screen.y / screenSize.y) * 2.0f * halfHeight};
    }
    Vec2 WorldToScreen(Vec2 world) const {
        float ppu = PixelsPerUnit();
        return {screenSize.x * 0.5f + (world.x - position.x) * ppu,
                screenSize.y * 0.5f - (world.y - position.y) * ppu};
    }
    // The part of the world on screen.
    WorldRect VisibleRect() const {
        float hw = HalfWidth();
        return {{position.x - hw, position.y - halfHeight}, {position.x + hw, position.y + halfHeight}};
    }

  private:
    bool ValidScreen() const { return screenSize.x > 0.0f && screenSize.y > 0.0f; }
};

}  // namespace engine
