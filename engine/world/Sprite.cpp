/*
 * Keeps a sprite's animation as a fraction of its cycle, so playing, advancing and picking a frame
 * need not know how many frames the art has, and tests points against its collider box.
 */
#include "engine/world/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpriteAnimation::Play(std::string_view stateName, float startTime) {
    state = std::string(stateName);
    if (!std::isfinite(startTime)) startTime = 0.0f;
    normalizedTime = loop ? startTime - std::floor(startTime) : std::clamp(startTime, 0.0f, 1.0f);
}

void SpriteAnimation::Advance(float seconds) {
    // Negated so that a NaN cycle length is refused along with zero and negative ones.
    if (!(cycleSeconds > 0.0f) || !std::isfinite(seconds)) return;
    float t = normalizedTime + seconds * speed / cycleSeconds;
    if (!std::isfinite(t)) return;
    normalizedTime = loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
}

int SpriteAnimation::Frame(int frameCount) const {
    if (frameCount <= 0) return 0;
    int frame = static_cast<int>(normalizedTime * static_cast<float>(frameCount));  // truncate: frame index
    // A finished state sits at exactly 1: with 4 frames that gives 4, clamped to 3.
    return std::clamp(frame, 0, frameCount - 1);
}

bool Sprite::ColliderContains(Vec2 p) const {
    if (!collider || !collider->enabled) return false;
    Vec2 c = position + collider->offset;
    return std::fabs(p.x - c.x) <= collider->size.x * 0.5f && std::fabs(p.y - c.y) <= collider->size.y * 0.5f;
}

}  // namespace engine
