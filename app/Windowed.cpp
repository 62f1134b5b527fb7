#include "app/Windowed.h"

#include <cstdio>

// Stands in until the SDL front end provides the window.
namespace gunworks {

int RunWindowed(const Options&) {
    std::fputs("gunworks: no display is available in this build; use --headless\n", stderr);
    return 2;
}

}  // namespace gunworks
