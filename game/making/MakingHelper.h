#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/lifecycle/Manager.h"
#include "game/making/GunpartsInfoNew.h"

namespace engine {
class Dropdown;
class Image;
class Label;
class Node;
class ScrollView;
}  // namespace engine

namespace gunworks {

// A gun's twelve numbers: 0 damage, 1 firerate, 2 range, 3 accuracy, 4 recoil, 5 sighted,
// 6 hipfire, 7 magazine, 8 reload, 9 weight, 10 iron per unit, 11 copper per unit.
inline constexpr int NumberOfStat = 12;
using GunStats = std::array<float, NumberOfStat>;

// The part tables, the current design's stat vector and its summary against the open order, the
// part-type drop-down with its marks, the layered picture of the gun, and the automatic design.
class MakingHelper : public Manager<MakingHelper> {
  public:
    static constexpr int NumberOfPartsType = 8;
    static constexpr int NumberOfNewParts = 120;
    static constexpr int NumberOfGunParts = 40;
    // Stats 0..9 are the performance stats that quality and orders use; 10 and 11 are costs.
    static constexpr int NumberOfPartsDetail = 10;
    // Types 0..5 are the main parts an order can require; muzzle and auxiliary are extras.
    static constexpr int NumberOfMainParts = 6;
    static constexpr float MinIntValue = 1.0f;
    static constexpr float MinfloatValue = 0.01f;
    static constexpr float PolicyMod = 0.1f;
    // What one level of the material-saving and lightweighting research takes off.
    static constexpr float UtilEffect = 0.02f;
    // Step between part rows in the design panel on a wide page, where the stat changes stand beside
    // the name and grade; on a narrow one they stand under them and each row is as tall as its text.
    static constexpr float kRowHeight = 90.0f;
    // The narrowest page that shows the picture beside the drop-down and the rows side by side.
    static constexpr float kWidePageWidth = 664.0f;
    // The part list keeps a row and a half before the page scrolls instead of the list.
    static constexpr float kMinListHeight = 136.0f;
    // The gun picture is drawn this many times the parts' base sizes.
    static constexpr float kPictureScale = 1.25f;

    using PartsValues = std::array<GunStats, NumberOfNewParts>;
    using PartsRequired = std::array<std::array<int32_t, 2>, NumberOfNewParts>;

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
    // Makes the 40 part rows from the "PartRow" template, finds the summary, the drop-down and the
    // picture, wires the automatic-design button and registers with the console.
    void Bind(engine::Binder& b) override;
    // Lays the page out again when its size or its contents changed.
    void Update(float frameSeconds) override;

    void MakingHelper_Awake_Init();
    // Fills the part tables from the "GunParts" table.
    void AfterSaveLoad_ValueSet();
    void TextAndUI_Init();
    void Text_Init_Sub2();
    void Text_Init_Sub();
    void DropDownUI_Init();
    void DropDownChange_ButtonClick(int partsIndex);
    void DropDownChange(int partsIndex);
    void DetailUISet(int activeNum);
    // Recomputes totalGunInfo from the chosen parts, research, policies and difficulty, then the
    // summary and the drop-down's marks.
    void GetGunInfo();
    void PolicyModifySet();
    // The design summary; also decides whether the design meets the open order.
    std::string ResultShow();
    void DropDownTextRefresh();
    // Whether some row of the type has a grade chosen whose research requirement is met.
    bool NullPartsShow(int partsType) const;
    void MakingShowImages_Change(int typeNum, int gunpartsNum, bool reset);
    // Chooses parts for the open order; does nothing while none is open.
    void AutoWeaponMake();
    void JustOneReset(int partsNum);
    // Places the design, the part rows and the manufacture controls across the page's width; the part
    // list takes the height left, or shows all its rows and the page scrolls when too little is left.
    void LayoutPage();

    // The design's stat vector as the rules make it, apart from the rows: the part rows `rows` summed,
    // the research savings (kinds 8 and 9 of `gunResearchLevel`), the policy multipliers (written to
    // `policyMod`), the gun-part difficulty on iron and copper, then the floors.
    static GunStats ComputeGunInfo(const PartsValues& values, std::span<const int32_t> rows,
                                   std::span<const int32_t> gunResearchLevel,
                                   std::span<const int32_t> policyNumbers, float difficulty,
                                   GunStats& policyMod);
    // The policy multipliers of a set of policy slots.
    static GunStats PolicyMultipliers(std::span<const int32_t> policyNumbers);
    // The summary text of `info` against an order's requirement (empty: none) and focus (-1: none);
    // `meets` tells whether it passes.
    static std::string SummaryText(const GunStats& info, const std::vector<float>& requirement, int32_t focus,
                                   int32_t quality, float difficulty, bool& meets);
    // Whether `info` passes the requirement, as SummaryText tells it, without making the text.
    static bool MeetsRequirement(const GunStats& info, const std::vector<float>& requirement);
    // Whether stat `i` of `info` misses the requirement (only the parts' detail stats are asked).
    static bool MissesRequirement(const GunStats& info, const std::vector<float>& requirement, int i);

    // Stat values of each part grade, row 3k + grade - 1 for part k.
    PartsValues partsValue_New{};
    // Per row: the firearm research kind and the level of it the grade needs.
    PartsRequired partsRequried{};

    engine::Label* totalGunInfo_Text = nullptr;
    engine::Node* gunpartsInfoParent = nullptr;
    engine::Dropdown* dropdown_parts = nullptr;
    engine::ScrollView* partsScroll = nullptr;
    // The whole panel's page, which scrolls when the part list has to show all its rows.
    engine::ScrollView* page = nullptr;
    // How the page was last laid out: narrow (tools under the picture, stat changes under each row's
    // grade) and whether the page scrolls (the part list then shows all its rows).
    bool narrowPage = false;
    bool pageScrolls = false;
    // On a page wide enough for two phone-wide columns: the design on the left, the rows and the run
    // on the right.
    bool twoColumns = false;
    // The height of each part type's rows, one under the other.
    std::array<float, NumberOfPartsType> rowsHeight{};
    // Fixed label 51, shown exactly while no order is open.
    engine::Node* noOrderNotice = nullptr;

    // Every part row in panel order, and the rows of each type.
    std::vector<std::shared_ptr<GunpartsInfoNew>> gunpartsInfos;
    std::vector<std::shared_ptr<GunpartsInfoNew>> receiverDetail, barrelDetail, buttDetail, magazineDetail,
        opticsDetail, gripDetail, muzzleDetail, auxiliaryDetail;
    std::vector<std::vector<std::shared_ptr<GunpartsInfoNew>>*> PartsDetailList;

    // One preview image per part type, layered into the gun picture, and the picture of each part.
    std::array<engine::Image*, NumberOfPartsType> makingShowImages{};
    std::array<std::string, NumberOfGunParts> makingShowImages_Sprites{};
    // Which part each preview shows and whether it is chosen (false: the greyed first part of its type).
    std::array<int32_t, NumberOfPartsType> previewPart{};
    std::array<bool, NumberOfPartsType> previewChosen{};

    // The current design's stat vector and the policy multipliers of its last computation.
    GunStats totalGunInfo{};
    GunStats totalGun_PolicyMod{};

  private:
    // Places the preview images around the receiver and barrel at their current sizes.
    void LayoutGunPicture();
    // The rows chosen and usable, reused between computations.
    std::vector<int32_t> chosenRows_;
    // The design's nodes the page places, and the rects the layout gives them on a wide page.
    struct Placed {
        engine::Node* node = nullptr;
        engine::RectTransform wide;
    };
    std::vector<Placed> wideRects_;
    std::array<engine::RectTransform, 4> wideRowParts_{};
    engine::Node* design_ = nullptr;
    engine::Node* manufacture_ = nullptr;
    engine::Vec2 laidOut_{};
    // The part type whose rows are shown.
    int shownType_ = 0;
    bool layoutDirty_ = true;
};

}  // namespace gunworks
