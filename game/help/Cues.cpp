#include "game/help/Cues.h"

#include "game/ui/SettingHelper.h"

namespace gunworks {

namespace {
// The safe palette's orange and blue: far apart for every kind of red-green blindness.
constexpr std::string_view kSafeShortfall = "#FF9E1F";
constexpr std::string_view kSafeGain = "#3DA5FF";
}  // namespace

bool SafePalette() {
    return SettingHelper::Instance().safePalette;
}

std::string CueColor(Cue cue, std::string_view usual) {
    std::string_view hex = usual;
    if (SafePalette()) hex = cue == Cue::Shortfall ? kSafeShortfall : kSafeGain;
    return "<" + std::string(hex) + ">";
}

std::string ShortfallStart(std::string_view usual) {
    return CueColor(Cue::Shortfall, usual) + std::string(kShortfallMark);
}

}  // namespace gunworks
