#include "game/newgame/NewGameSave.h"

#include <algorithm>
#include <cmath>

#include "game/newgame/NewGameSetting.h"

namespace gunworks {

void Capture(NewGameSave& s) {
    const NewGameSetting& setting = NewGameSetting::Instance();
    s.difficulty_BuildingPrice = setting.difficulty_BuildingPrice;
    s.difficulty_ResearchPrice = setting.difficulty_ResearchPrice;
    s.difficulty_GunPartsPrice = setting.difficulty_GunPartsPrice;
    s.difficulty_RivalPower = setting.difficulty_RivalPower;
    s.totalDifficulty = setting.totalDifficulty;
}

namespace {

// A saved multiplier that is not a number loads as normal difficulty; one outside what any page
// could set is brought into a range where every price stays positive and within bounds.
float Multiplier(float saved) {
    return std::isfinite(saved) ? std::clamp(saved, 0.01f, 100.0f) : 1.0f;
}

}  // namespace

void Restore(const NewGameSave& s) {
    NewGameSetting& setting = NewGameSetting::Instance();
    setting.difficulty_BuildingPrice = Multiplier(s.difficulty_BuildingPrice);
    setting.difficulty_ResearchPrice = Multiplier(s.difficulty_ResearchPrice);
    setting.difficulty_GunPartsPrice = Multiplier(s.difficulty_GunPartsPrice);
    setting.difficulty_RivalPower = Multiplier(s.difficulty_RivalPower);
    setting.totalDifficulty =
        std::isfinite(s.totalDifficulty) ? std::clamp(s.totalDifficulty, 0.0f, 100000.0f) : 100.0f;
}

}  // namespace gunworks
