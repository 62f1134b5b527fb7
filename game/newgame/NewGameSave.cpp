/*
 * Copies the difficulty of the game in progress between NewGameSetting and its save record, field
 * by field and without conversion.
 */
#include "game/newgame/NewGameSave.h"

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

// Sets the stored multipliers and total only; the page's sliders keep their positions, and nothing
// is recalculated from them.
void Restore(const NewGameSave& s) {
    NewGameSetting& setting = NewGameSetting::Instance();
    setting.difficulty_BuildingPrice = s.difficulty_BuildingPrice;
    setting.difficulty_ResearchPrice = s.difficulty_ResearchPrice;
    setting.difficulty_GunPartsPrice = s.difficulty_GunPartsPrice;
    setting.difficulty_RivalPower = s.difficulty_RivalPower;
    setting.totalDifficulty = s.totalDifficulty;
}

}  // namespace gunworks
