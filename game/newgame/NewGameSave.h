#pragma once

namespace gunworks {

// NewGameSetting's share of the game file: the difficulty the game in progress was started with.
// A save without these fields loads at normal difficulty (every multiplier 1, total 100 per cent).
struct NewGameSave {
    float difficulty_BuildingPrice = 1.0f;
    float difficulty_ResearchPrice = 1.0f;
    float difficulty_GunPartsPrice = 1.0f;
    float difficulty_RivalPower = 1.0f;
    float totalDifficulty = 100.0f;

    bool operator==(const NewGameSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, NewGameSave& s) {
    ar.Field("difficulty_BuildingPrice", s.difficulty_BuildingPrice);
    ar.Field("difficulty_ResearchPrice", s.difficulty_ResearchPrice);
    ar.Field("difficulty_GunPartsPrice", s.difficulty_GunPartsPrice);
    ar.Field("difficulty_RivalPower", s.difficulty_RivalPower);
    ar.Field("totalDifficulty", s.totalDifficulty);
}

// From the running game's NewGameSetting, and back into it.
void Capture(NewGameSave& s);
void Restore(const NewGameSave& s);

}  // namespace gunworks
