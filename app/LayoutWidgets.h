#pragma once
#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/scene/Scene.h"

namespace gunworks {

// Finds a screen's widgets in its layout by name, for the screen to bind them. A missing node or
// widget throws naming the layout, the widget type and the path.
class LayoutWidgets {
  public:
    // `layout` names the layout in the messages ("demo", "gallery").
    LayoutWidgets(engine::Scene& scene, std::string layout) : scene_(scene), layout_(std::move(layout)) {}

    template <class W>
    W& Need(const char* path) const {
        engine::Node* n = scene_.Find(path);
        W* w = n ? n->Get<W>() : nullptr;
        if (!w)
            throw std::runtime_error(fmt::format("{} layout: no {} at {}", layout_, typeid(W).name(), path));
        return *w;
    }

  private:
    engine::Scene& scene_;
    std::string layout_;
};

}  // namespace gunworks
