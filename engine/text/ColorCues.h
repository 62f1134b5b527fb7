#pragma once
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

// Colours that carry a meaning in the game's texts. A run of text in a shortfall colour ("not
// enough") is drawn with a mark in front of it, so the meaning never rests on colour alone; the mark
// is laid out beside the text and is not part of it. With the safe palette on, each meaning colour is
// swapped for one that readers who cannot tell red from green still tell apart (reds to orange,
// greens to blue). One table for the whole program: the settings page switches it.
class ColorCues {
  public:
    // The mark drawn in front of a shortfall run (U+25BC, a small triangle pointing down).
    static constexpr const char* kMark = "\xE2\x96\xBC";
    static constexpr char32_t kMarkCodePoint = 0x25BC;

    static bool IsShortfall(Color c);
    // `c` as it is drawn: itself, or its safe counterpart while the safe palette is on.
    static Color Shown(Color c);

    static void SetSafePalette(bool on);
    static bool SafePalette();
    // Bumped on every change, so a label laid out under the old palette lays itself out again.
    static uint32_t Generation();
};

}  // namespace engine
