#include "game/making/MakingHelper.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"

namespace gunworks {

int MakingHelper::PartTypeOf(int gunpartsNum) {
    const int row = gunpartsNum * 3;
    for (int t = NumberOfPartsType - 1; t >= 0; --t)
        if (row >= PartsStartLength[t][0]) return t;
    return 0;
}

void MakingHelper::Awake() {
    MakingHelper_Awake_Init();
}

void MakingHelper::MakingHelper_Awake_Init() {
    totalGunInfo.fill(0.0f);
    totalGun_PolicyMod.fill(1.0f);
}

void MakingHelper::Bind(engine::Binder& b) {
    b.Console()
        .Field("totalGunInfo", totalGunInfo)
        .Field("totalGun_PolicyMod", totalGun_PolicyMod)
        .Operation("GetGunInfo", [this] { GetGunInfo(); });
}

void MakingHelper::AfterSaveLoad_ValueSet() {}

void MakingHelper::GetGunInfo() {
    totalGunInfo.fill(0.0f);
    for (int i = 0; i < NumberOfStat; ++i) totalGunInfo[i] = i < 8 ? MinIntValue : MinfloatValue;
}

}  // namespace gunworks
