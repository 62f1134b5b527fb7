#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/world/TileLayer.h"
#include "game/buildings/BaseBuilding.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace gunworks {

// The building catalogue (prices, upkeep, population, allowed tiles, and the rules that turn a
// building's base values into its effective ones), the build and demolish modes, the buildings on
// the map by number, and the texts of the build cards.
class BuildHelper : public Manager<BuildHelper> {
  public:
    static constexpr int32_t NumberOfBuilding = 8;
    // Tile kinds of the map: 0 coal, 1 iron, 2 copper, 3 stone, 4 plain ground.
    static constexpr int32_t NumberOfTileKinds = 5;
    static constexpr int32_t NumberOfResource = PlayerHelper::NumberOfResource;

    // The catalogue's fixed tables and the building templates.
    void Awake() override;
    // The build cards, the destroy guide, the demolish button; registers with the console.
    void Bind(engine::Binder& b) override;
    // The touch step of the two modes.
    void Update(float frameSeconds) override;

    void BuildHelper_Awake_Init();
    void BuildHelper_MoneyCost_Set();
    void AfterSaveLoad_DifficultySet();

    int32_t GetPrices(int32_t buildNum, int32_t resource) const;
    int32_t GetneedPopulation(int32_t buildNum) const;
    float GetMaintenance(int32_t buildNum, int32_t resource) const;
    float GetoutPut(const ResourceBuilding& b) const;
    int32_t GetpopSupply(const PopBuilding& p) const;
    int32_t GetRange(const AoEBuilding& a) const;
    float GetMultiply(const AoEBuilding& a) const;

    // The two factors of a producing building's effective output, which depend only on its number:
    // the production tick takes them once per kind instead of once per building.
    struct OutputTerms {
        float research = 1.0f;
        float modifiers = 1.0f;
    };
    OutputTerms GetOutputTerms(int32_t buildNum) const;
    static float ApplyOutputTerms(float outPut, OutputTerms t) {
        const float v = outPut * t.research * t.modifiers;
        return v > 0.0f ? v : 0.0f;
    }

    void BuildButtonClick(int32_t num);
    // A tap on map cell `cell` in the build or demolish mode (none: a tap off the map or on the
    // interface): builds or demolishes there when the rules allow, then ends the mode. The touch step
    // calls it with the cell under the finger.
    void TouchCell(std::optional<engine::Cell> cell);
    void DestroyButtonClick();
    void CompleteBuiling(engine::Cell cell);
    void TutorialAfterBuilding(int32_t built);
    void DestroyBuilding(engine::Cell cell);
    void MapGenerationBuilding(int32_t x, int32_t y, int32_t buildNum);
    void OrderInLayerSet(engine::Sprite& sprite, engine::Cell cell) const;
    void BuildingNumberInfoSet(int32_t buildnum, bool plus, BaseBuilding* obj);
    void EndClearCheck();
    void TouchBuildingReset();
    void DestroyAllBuilding();
    static bool IsPointerOverUIObject(engine::Vec2 screenPos);
    void BuildingEnd();
    void DestroyingEnd();
    void BuildingResourceUISet();
    void RefreshUI_OutPut(const BaseBuilding& building, std::string& text) const;
    // The text of card i, as BuildingResourceUISet writes it.
    std::string BuildingCardText(int32_t i) const;

    // Everything card i's text is made from: the texts of the language read last, the building's
    // effective values and whether the stocks and the population cover its price. The text is made
    // from these alone, so a card whose values did not change keeps its text without making it again.
    struct CardValues {
        std::array<std::string_view, 5> texts{};  // name, upkeep, price, heading, description
        bool resource = false, pop = false;
        float out = 0.0f;
        int32_t icon = -1;
        int32_t supply = 0;
        std::array<float, NumberOfResource> upkeep{};
        std::array<int32_t, NumberOfResource> price{};
        std::array<bool, NumberOfResource> priceShort{};
        int32_t need = 0;
        bool needShort = false;
        int32_t range = 0;
        float multiply = 0.0f;
    };
    CardValues BuildingCardValues(int32_t i) const;
    static std::string BuildingCardText(const CardValues& v, int32_t i);

    // Templates by building number, with the base values of each kind.
    std::array<std::unique_ptr<BaseBuilding>, NumberOfBuilding> object_templates;
    std::array<std::array<int32_t, NumberOfResource>, NumberOfBuilding> prices{};
    std::array<std::array<float, NumberOfResource>, NumberOfBuilding> maintenance{};
    std::array<int32_t, NumberOfBuilding> needPopulation{};
    std::array<std::array<int32_t, NumberOfTileKinds>, NumberOfBuilding> placeableTiles{};
    std::array<int32_t, NumberOfBuilding> OwnedNumberOfBuilding{};
    // The buildings on the map, by number, in order of placement. The objects belong to
    // ProductionManager::trans.
    std::array<std::vector<BaseBuilding*>, NumberOfBuilding> BuildingList;

    // The build menu and its cards' labels (card n is building n).
    engine::Node* buildingCardParent = nullptr;
    std::vector<engine::Label*> content_text;
    PlayerHelper::Resources currentBuildPrice{};
    int32_t currentBuildNum = -1;
    bool IsBuilding = false;
    engine::Node* destroyGuide = nullptr;
    bool IsDestroying = false;
    int32_t buildingLayerMask = 0;

    // Sprite names of the buildings, by number.
    static const std::array<const char*, NumberOfBuilding> kArt;

  private:
    // A building object of template `n` on `cell`, a child of the building parent.
    BaseBuilding& CreateBuildingObject(int32_t n, engine::Cell cell);
    // The touch acts only if the population allows building `num` (the house needs none).
    bool PopulationAllows(int32_t num) const;
    void TouchStep(engine::Vec2 screen);

    // What each card shows, as last written: its values (texts copied) and its text.
    struct CardShown {
        CardValues values;
        std::array<std::string, 5> texts;
        std::string text;
        bool valid = false;
    };
    std::array<CardShown, NumberOfBuilding> cardShown_;
};

}  // namespace gunworks
