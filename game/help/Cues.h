#pragma once
#include <string>
#include <string_view>

namespace gunworks {

// What a coloured figure tells the player. Every red or green of the game's texts goes through
// CueColor, so the palette safe for red-green colour blindness turns them orange and blue at once.
enum class Cue {
    Shortfall,  // the player lacks it (a price not covered, a requirement not met, money running out)
    Gain,       // a rise (income)
};

// The settings store's key of the colour-blind palette (0 off, 1 on; off by default).
inline constexpr const char* kSafePaletteKey = "safePalette";

// Whether the safe palette is on (SettingHelper keeps the setting).
bool SafePalette();

// The rich-text colour tag of a cue: `usual` (like "#FF4A4A") with the usual palette, the safe
// palette's orange or blue otherwise. Returns "<#RRGGBB>".
std::string CueColor(Cue cue, std::string_view usual);

// The mark every shortfall carries beside its colour, always, so it reads without colour.
inline constexpr std::string_view kShortfallMark = "!";
// The colour tag and the mark of a shortfall: CueColor(Shortfall, usual) + the mark.
std::string ShortfallStart(std::string_view usual);

}  // namespace gunworks
