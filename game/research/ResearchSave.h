#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace gunworks {

// ResearchHelper's share of the game file: which production research entries are bought and the
// level of each firearm research kind. None in a save made before any game had research; the loading
// end then starts every entry unbought and every kind at 0.
struct ResearchSave {
    std::optional<std::vector<bool>> researchCompleted;
    std::optional<std::vector<int32_t>> gunResearchLevel;

    bool operator==(const ResearchSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, ResearchSave& s) {
    ar.Field("researchCompleted", s.researchCompleted);
    ar.Field("gunResearchLevel", s.gunResearchLevel);
}

// From the running game's ResearchHelper.
void Capture(ResearchSave& s);
// Into it. The bought entries come back as saved (the loading end pads a short list with unbought
// entries and drops what lies past the tree). A firearm list of another length than the ten kinds cannot be
// matched to them and loads as none; levels are kept in 0..ResearchHelper::maxSavedGunLevel, so no price of a
// next level overflows.
void Restore(const ResearchSave& s);

}  // namespace gunworks
