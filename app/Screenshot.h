#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Scene;
class World;
struct Camera;
namespace sdl {
class FontLibrary;
}
}  // namespace engine

namespace gunworks {

// Draws the map (when given) and the scene with SDL's software renderer at the canvas size and writes a PNG;
// no display is needed. Returns an empty string, or why it could not.
std::string RenderScreenshot(const engine::Scene& scene, const std::filesystem::path& file,
                             std::shared_ptr<const engine::sdl::FontLibrary> fonts,
                             const engine::World* world = nullptr, const engine::Camera* camera = nullptr);

}  // namespace gunworks
