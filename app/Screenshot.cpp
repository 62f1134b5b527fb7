/*
 * Renders one picture off screen and saves it as a PNG, turning exceptions into the same kind of
 * error text as a failed save, so callers check a single string.
 */
#include "app/Screenshot.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/sdl/Offscreen.h"
#include "engine/sdl/Renderer.h"

namespace gunworks {

std::string RenderScreenshot(const engine::Scene& scene, const std::filesystem::path& file,
                             std::shared_ptr<const engine::sdl::FontLibrary> fonts,
                             const engine::World* world, const engine::Camera* camera) {
    try {
        // A picture of the window, whatever the interface scale: the canvas is drawn larger into it.
        const engine::Vec2 size = scene.WindowCanvasSize();
        // Rounds to the nearest pixel, since a plain cast would cut 1279.6 down to 1279.
        engine::sdl::Offscreen screen(static_cast<int>(std::lround(size.x)),
                                      static_cast<int>(std::lround(size.y)), fonts);
        // Declared after the surface it draws on, so it is destroyed first.
        engine::sdl::Renderer renderer(screen.Sdl(), fonts);
        renderer.Draw(scene, world, camera);
        std::string error;
        if (!screen.SavePng(file.string(), &error)) return error;
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace gunworks
