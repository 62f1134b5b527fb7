#pragma once
#include <filesystem>
#include <iosfwd>

namespace gunworks {

// `gunworks --check-data`: loads every asset the game ships with the way the game loads it: the
// sound list and every clip in it (decoded by the mixer), every layout file, the fonts, every SVG in
// the art folder (rasterized once by the software renderer) and the data tables and text (parsed by
// the game's own loaders, in both languages); then boots the game headless in each language, so
// every manager binds its widgets against the layouts as a start does. Stops at the first fault and
// prints it with its file and, where there is one, its line. Returns 0 when all is well, else 1.
int CheckData(std::ostream& out, std::ostream& err,
              const std::filesystem::path& assetDir = GUNWORKS_ASSET_DIR,
              const std::filesystem::path& fontDir = GUNWORKS_FONT_DIR);

}  // namespace gunworks
