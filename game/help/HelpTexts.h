#pragma once
#include <cstdint>
#include <string>

namespace gunworks {

// The kinds of card a long press explains. The numbers are the console's: scripts open help with
// `call HelpBubbleHelper.ShowHelp KIND INDEX`.
enum class HelpCard : int32_t {
    Building = 0,     // a build card; index = building number 0..7
    Research = 1,     // a production research card; index = display position 0..35
    GunResearch = 2,  // a firearm research card; index = kind 0..9
    Part = 3,         // a part row of the design panel; index = part number 0..39
    Policy = 4,       // a policy card; index = policy number 1..16
    PolicySlot = 5,   // a slot of the policy board; index = slot 0..2 (an empty slot has no help)
};
inline constexpr int32_t kHelpCardKinds = 6;

// The help text of one card in the current language, with the figures as they stand now (prices
// under the difficulty, outputs under research, policies and events). Empty for an index that names
// no card, so a bad console call shows nothing rather than a wrong card.
std::string HelpText(HelpCard kind, int32_t index);

// The Content entries the help texts add (appended at the end of the list).
inline constexpr size_t kHelpOutputEntry = 54;      // "Output per second"
inline constexpr size_t kHelpUpkeepEntry = 55;      // "Upkeep per second"
inline constexpr size_t kHelpEffectEntry = 56;      // "Effect"
inline constexpr size_t kHelpWorkersEntry = 57;     // "Workers needed"
inline constexpr size_t kHelpNeedsFirstEntry = 58;  // "Needs first"
inline constexpr size_t kHelpGradeEntry = 59;       // "Grade"
inline constexpr size_t kHelpOwnedEntry = 60;       // "Owned"
inline constexpr size_t kHelpAdoptedEntry = 61;     // "In a slot now"
inline constexpr size_t kHelpPopulationEntry = 62;  // "Population"

}  // namespace gunworks
