#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace engine::testing {

// A child node at a fixed canvas rect, measured from its parent's top-left corner.
inline Node& Place(Node& parent, const std::string& name, Rect r) {
    Node& n = parent.AddChild(name);
    n.rect.anchorMin = n.rect.anchorMax = {0, 0};
    n.rect.pivot = {0, 0};
    n.rect.anchoredPosition = {r.x, r.y};
    n.rect.size = {r.w, r.h};
    return n;
}

}  // namespace engine::testing
