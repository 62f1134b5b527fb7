#pragma once
#include <filesystem>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Scene;
}

namespace gunworks {

// The game in a window (the SDL front end). Returns the process exit code.
int RunWindowed(const Options& options);

// Draws the scene with the software renderer into a PNG. Returns an empty string, or why it could not.
std::string RenderScreenshot(const engine::Scene& scene, const std::filesystem::path& file);

}  // namespace gunworks
