#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/lifecycle/Manager.h"

namespace gunworks {

// A gun's twelve numbers: 0 damage, 1 firerate, 2 range, 3 accuracy, 4 recoil, 5 sighted,
// 6 hipfire, 7 magazine, 8 reload, 9 weight, 10 iron per unit, 11 copper per unit.
inline constexpr int NumberOfStat = 12;
using GunStats = std::array<float, NumberOfStat>;

// The part tables, the current design's stat vector and its summary against the open order.
class MakingHelper : public Manager<MakingHelper> {
  public:
    static constexpr int NumberOfPartsType = 8;
    static constexpr int NumberOfNewParts = 120;
    static constexpr int NumberOfGunParts = 40;
    // Stats 0..9 are the performance stats that quality and orders use; 10 and 11 are costs.
    static constexpr int NumberOfPartsDetail = 10;
    static constexpr float MinIntValue = 1.0f;
    static constexpr float MinfloatValue = 0.01f;
    static constexpr float PolicyMod = 0.1f;

    // First row and row count of each part type in the part tables.
    static constexpr int32_t PartsStartLength[NumberOfPartsType][2] = {
        {0, 18}, {18, 18}, {36, 12}, {48, 15}, {63, 18}, {81, 9}, {90, 12}, {102, 18}};
    // The reference gun that quality compares against.
    static constexpr GunStats totalGunInfo_Base = {300.0f, 800.0f, 500.0f, 100.0f, 400.0f, 300.0f,
                                                   300.0f, 30.0f,  5.0f,   5.0f,   3.0f,   9.0f};
    // Recoil, reload and weight are better when lower.
    static constexpr bool LowerIsBetter(int stat) { return stat == 4 || stat == 8 || stat == 9; }
    // Part type of part number 0..39.
    static int PartTypeOf(int gunpartsNum);

    void Awake() override;
    void Bind(engine::Binder& b) override;

    void MakingHelper_Awake_Init();
    // Fills the part tables from the "GunParts" table.
    void AfterSaveLoad_ValueSet();
    // Recomputes totalGunInfo from the chosen parts, research, policies and difficulty, then the
    // summary.
    void GetGunInfo();

    // Stat values of each part grade, row 3k + grade - 1 for part k.
    std::array<GunStats, NumberOfNewParts> partsValue_New{};
    // Per row: the firearm research kind and the level of it the grade needs.
    std::array<std::array<int32_t, 2>, NumberOfNewParts> partsRequried{};

    // The current design's stat vector and the policy multipliers of its last computation.
    GunStats totalGunInfo{};
    GunStats totalGun_PolicyMod{};
};

}  // namespace gunworks
