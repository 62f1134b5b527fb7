// The layout loader, over text as a screen file holds it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "fuzz/Targets.h"

namespace gunworks::fuzz {

namespace {

// Named as if it stood beside the shipped screens, so its includes find them (styles.xml, ...).
const std::string kFileName = GUNWORKS_ASSET_DIR "/layout/fuzz.xml";

void Walk(const engine::Node& n, const engine::LayoutSources& sources, int depth) {
    // Every rect resolves, and the tree is no deeper than the loader lets a file nest.
    (void)n.ScreenRect();
    if (depth > 200) Broken("a loaded tree is deeper than the loader allows");
    for (const auto& c : n.Children()) Walk(*c, sources, depth + 1);
}

}  // namespace

// Bytes as a layout file loaded under the scene root. A fault is a LayoutError naming the file; what
// loads lays out, steps its widgets once and is destroyed as a game's screens are.
int FuzzLayout(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    engine::Scene scene;
    engine::LayoutSources sources;
    try {
        engine::LayoutLoader(scene, &sources).LoadString(xml, kFileName);
    } catch (const engine::LayoutError& e) {
        if (e.line < 0) Broken("a layout error without a line");
        return 0;
    }
    Walk(scene.Root(), sources, 0);
    for (const auto& [node, origin] : sources)
        if (origin.line < 1) Broken("a node recorded without its line");
    engine::UpdateWidgets(scene.Root(), 1.0f / 60.0f);
    // The screen goes as a game's does at its end: destroyed, then gone at the end of the frame.
    for (const auto& c : scene.Root().Children()) scene.Destroy(*c);
    scene.EndFrame();
    return 0;
}

}  // namespace gunworks::fuzz
