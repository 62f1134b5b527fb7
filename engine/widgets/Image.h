#pragma once
#include <string>

#include "engine/widgets/Widget.h"

namespace engine {

// Edges of a 9-slice sprite, in sprite pixels: the corners keep their size, the edges stretch.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// A sprite drawn over the node's rect, tinted. With no sprite the rect is filled with the tint.
// An image catches hits by default (raycastTarget), so a button's image makes the button pressable.
class Image : public Widget {
  public:
    Image() { raycastTarget = true; }
    explicit Image(std::string spriteName, Color tint = {}) : Image() {
        sprite = std::move(spriteName);
        color = tint;
    }
    std::string sprite;
    Color color{};
    SliceBorder slice;
    // Fit the sprite inside the rect keeping its aspect ratio (centred), instead of stretching.
    bool preserveAspect = false;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
};

}  // namespace engine
