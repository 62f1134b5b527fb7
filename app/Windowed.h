#pragma once
#include "app/CommandLine.h"

namespace gunworks {

// The game in a window (the SDL front end). Returns the process exit code.
int RunWindowed(const Options& options);

}  // namespace gunworks
