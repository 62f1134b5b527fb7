#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace gunworks {

// ResearchHelper's share of the game file: the level of each firearm research kind. None in a save
// made before any game had research; the loading end then starts every kind at 0.
struct ResearchSave {
    std::optional<std::vector<int32_t>> gunResearchLevel;

    bool operator==(const ResearchSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, ResearchSave& s) {
    ar.Field("gunResearchLevel", s.gunResearchLevel);
}

// From the running game's ResearchHelper.
void Capture(ResearchSave& s);
// Into it. A list of another length than the ten kinds cannot be matched to them and loads as none;
// levels are kept in 0..ResearchHelper::maxSavedGunLevel, so no price of a next level overflows.
void Restore(const ResearchSave& s);

}  // namespace gunworks
