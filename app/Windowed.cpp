#include "app/Windowed.h"

#include <cstdio>

// Stands in until the SDL front end provides the window and the software renderer.
namespace gunworks {

int RunWindowed(const Options&) {
    std::fputs("gunworks: no display is available in this build; use --headless\n", stderr);
    return 2;
}

std::string RenderScreenshot(const engine::Scene&, const std::filesystem::path&) {
    return "not available (no renderer in this build)";
}

}  // namespace gunworks
