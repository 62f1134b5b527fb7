#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/lifecycle/Manager.h"
#include "game/research/ResearchEntity.h"
#include "game/research/ResearchEntity_Gun.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

namespace gunworks {

// The company's research: the nine production counters the building rules read, the 36 production
// research items that raise them, the ten firearm research kinds bought level by level, their prices
// under the research difficulty, and both pages of the research screen.
class ResearchHelper : public Manager<ResearchHelper> {
  public:
    static constexpr int NumberOfResearch = 36;
    static constexpr int NumberOfResearchType = 9;
    static constexpr int NumberOfGunResearch = 10;
    // Highest level bought with points, for the part kinds and the utility kinds alike.
    static constexpr int32_t maxGunLevel = 10;
    static constexpr int32_t maxGunLevel_Util = 10;
    // Free grants may go past the highest level; a saved level above this is not trusted.
    static constexpr int32_t maxSavedGunLevel = 1000;
    // What one level of material saving (kind 8) or lightweighting (kind 9) takes off.
    static constexpr float gunReserach_UtilEffect = 0.02f;

    // What one level of each counter is worth.
    static constexpr float LowMine_Increase = 0.1f;
    static constexpr float HighMine_Increase = 0.1f;
    static constexpr float Farm_Increase = 0.1f;
    static constexpr int32_t House_Increase = 1;
    static constexpr float Lab_Increase = 0.1f;
    static constexpr float PowerPlant_Increase = 0.1f;
    static constexpr float MaintenanceHouseAndLab_Reduce = 0.1f;
    static constexpr float MaintenancePowerPlant_Reduce = 0.2f;
    static constexpr int32_t RangePowerPlant_Increase = 1;

    // One item of the research tree as the screen lays it out: the item number, the counter it sets,
    // the level it sets it to and the items it needs.
    struct TreeEntry {
        int32_t researchNum;
        int32_t research_Type;
        int32_t level;
        std::vector<int32_t> required_research;
    };
    // The 36 items in display order.
    static const std::vector<TreeEntry>& ProductionResearchTree();

    // Makes the 36 production cards from the "ResearchEntry" template and the ten firearm cards from
    // "FirearmEntry", wires their buttons and registers with the console.
    void Bind(engine::Binder& b) override;
    // Lays the cards out again when the page's width calls for another number of columns.
    void Update(float frameSeconds) override;

    // The counter of research type 0..8; any other type reads 0 and ignores writes.
    int32_t Item(int type) const;
    void SetItem(int type, int32_t value);

    // Reads the production and firearm prices again under the game's research difficulty.
    void AfterSaveLoad_DifficultySet();
    // Brings the counters and the cards in line with the bought items after a load or a reset.
    void AfterLoad_Init();
    // The player's press on an entry's card: buys it when it is open and the research points suffice,
    // else does nothing.
    void ResearchButtonClick(ResearchEntity& entry);
    // Opens the cards whose item is not bought and whose prerequisites are, then rewrites the texts.
    void ResearchUISet();
    bool Required_Research_Completed(const ResearchEntity& entry) const;
    // The step of one level of a type, as the descriptions show it ("1", "10", "20").
    static std::string ResearchEffectToString(int type);
    void ResearchTextUISet();
    // The text of one card, from the current language's lists.
    std::string ResearchText(const ResearchEntity& entry) const;

    // The price of the next level of firearm kind `type`: its base price x (level + 1).
    int32_t GunResearchPrice(int type) const;
    // The player's press on a firearm card: buys the next level of its kind when the research points
    // suffice and the kind is below level 10, else does nothing.
    void ResearchGunButtonClick(ResearchEntity_Gun& entry);
    // Adds `level` levels to a kind for free, with no upper limit.
    void JustResearchGunParts(int research_Type, int32_t level);
    // The sum of the levels of the eight part kinds; the utility kinds do not count.
    int32_t GetFirearmResearchLevel() const;
    // Whether every kind stands at level 10 or more.
    bool GunResearch_AllCompleted() const;
    void GunResearchUISet();
    void GunResearchTextUISet();
    // The text of one firearm card, from the current language's lists.
    std::string GunResearchText(const ResearchEntity_Gun& entry) const;
    // The lowest level above the current one at which a part of `type` unlocks, -1 when none is left.
    int32_t NextUnlockLevel(int type) const;

    // Bought items; empty until AfterLoad_Init makes it (a new company, an old save without research).
    std::vector<bool> researchCompleted;
    std::vector<int32_t> gunResearchLevel;
    std::array<int32_t, NumberOfResearch> prices{};
    std::array<int32_t, NumberOfGunResearch> prices_gun{};

    // The production research counters, by research type 0..8. Not saved: rebuilt at load from
    // the bought items.
    int32_t hasLowMine = 0;
    int32_t hasHighMine = 0;
    int32_t hasFarm = 0;
    int32_t hasHouse = 0;
    int32_t hasLab = 0;
    int32_t hasPowerPlant = 0;
    int32_t hasMaintenanceHouseAndLab = 0;
    int32_t hasMaintenancePowerPlant = 0;
    int32_t hasRangePowerPlant = 0;

    // The production research entries, in display order.
    std::vector<ResearchEntity> productionResearch;
    // The ten firearm research entries; entry k buys kind k.
    std::vector<ResearchEntity_Gun> firearmResearch;

    // The production page: its scroll list and the list's content, where the cards sit.
    engine::ScrollView* productionList = nullptr;
    engine::Node* productionContent = nullptr;
    // Columns of cards as last laid out (0 before the first layout).
    int32_t productionColumns = 0;
    // The firearm page: its scroll list, the list's content and its columns.
    engine::ScrollView* firearmList = nullptr;
    engine::Node* firearmContent = nullptr;
    int32_t firearmColumns = 0;

    // Card geometry of the production page, in canvas pixels.
    static constexpr float kCardHeight = 128.0f;
    static constexpr float kCardGap = 12.0f;
    static constexpr float kListPadding = 16.0f;
    // A card is never narrower than this, so its longest line fits; wider pages take more columns.
    static constexpr float kMinCardWidth = 560.0f;
    static constexpr float kFirearmCardHeight = 168.0f;

    // Places the cards in as many columns as the page width holds and sizes the list's content.
    void LayoutProductionCards();
    void LayoutFirearmCards();
    // Lays a list out again when its width now holds another number of columns.
    void ProductionColumnsCheck();
    void FirearmColumnsCheck();
    static int ColumnsFor(float width);
    // Scrolls the production list so that the card at display position `entry` shows at its top (as
    // far as the list goes); for the developer console and scripts.
    void ScrollToEntry(int entry);

  private:
    int32_t* Counter(int type);
};

}  // namespace gunworks
