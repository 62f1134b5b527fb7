#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/console/Binding.h"
#include "game/lifecycle/Manager.h"
#include "game/making/MakingHelper.h"
#include "game/rivals/RivalInfoButton.h"

namespace engine {
class Node;
}  // namespace engine

namespace gunworks {

// One rival company: a small record of counters, not a company on the map. Shared by reference:
// the rival list owns it.
struct Rival {
    Rival() = default;
    // A new rival of a game: technology 0, the starting money of its power, two copper mines, one
    // iron mine and two research buildings, nothing in stock.
    Rival(int32_t AI_Num, float Potential, int32_t rivalType, float rivalPower);

    // Technology 0..80: eight research kinds of ten levels each.
    int32_t Tech = 0;
    // Money earned from sales; shown, never spent.
    int32_t Money = 0;
    // Logo number: the logo, the company name and the owner of its goods.
    int32_t AI_Num = 0;
    // Multiplier of its material income.
    float Potential = 1.0f;
    // Materials saved for the next building.
    float BuildMaterials = 0.0f;
    // Buildings: 0 copper mines, 1 iron mines, 2 research buildings.
    std::array<int32_t, 3> OwnedBuilding{2, 1, 2};
    // Stock: 0 copper, 1 iron, 2 research points.
    std::array<float, 3> OwnedResource{0.0f, 0.0f, 0.0f};
    // Building profile, the row of RivalHelper::ratio: 0 or 1.
    int32_t rivalType = 0;

    bool operator==(const Rival&) const = default;
};

using RivalPtr = std::shared_ptr<Rival>;

// The rival companies: their records, the one-second tick in which they earn, build and buy
// technology, the guns they design and sell for each order, and the rival list panel.
class RivalHelper : public Manager<RivalHelper> {
  public:
    // Kinds of rival building and resource: copper, iron, research.
    static constexpr int NumberOfAR = 3;
    // Rows of the rival list panel: the most rivals a new game offers.
    static constexpr int NumberOfRows = 5;
    // Materials per second before a rival's potential, and the extra per order opened so far.
    static constexpr float buildingMaterialsIncrease = 0.1f;
    static constexpr float marketTimeStack_BM_Increase = 0.05f;
    // Building prices in materials for kinds 0, 1, 2.
    static constexpr std::array<float, NumberOfAR> price = {3.0f, 6.0f, 9.0f};
    // Building profiles (copper mines : iron mines : research buildings) of types 0 and 1.
    static constexpr int32_t ratio[2][NumberOfAR] = {{3, 2, 1}, {2, 1, 2}};
    // Output per building and second, and its growth per order opened.
    static constexpr std::array<float, NumberOfAR> RPS = {0.1f, 0.05f, 0.1f};
    static constexpr std::array<float, NumberOfAR> RPS_Increase = {0.005f, 0.0025f, 0.006f};
    // Technology runs to eight research kinds of ten levels.
    static constexpr int32_t MaxTech = 80;
    // A passing combination count that ends the design search.
    static constexpr int32_t SearchStop = 20;

    void Awake() override;
    void Bind(engine::Binder& b) override;
    // The one-second rival tick, in game time.
    void Update(float frameSeconds) override;

    // Makes the rivals of a new game, or keeps loaded ones; fills the rival list.
    void CreateRiveal();
    // A game without rivals, as a new game starts before the setup chooses them: the records go,
    // the count is 0 and the list closes.
    void RivalReset();
    // One rival tick for every rival.
    void GetResources();
    void BuildSomething(Rival& rival);
    void BuildSubMethod(Rival& rival, int num);
    void ResearchSomething(Rival& rival);
    void SetAIResearchPrice();
    void RivalTextRefresh();
    std::string RivalDetailText(const Rival& rival) const;
    // Position of the first rival with logo `LogoNum`, or -1.
    int32_t GetRivalIndex(int32_t LogoNum) const;

    // Guns for the open order: every rival at the opening (`check` false), the ones below their
    // share after a purchase step (`check` true).
    void AI_Order_MakeGun(bool check);
    // One rival designs and builds up to `limit` units (-1: a quarter of the order).
    void MakeGun(Rival& rival, int32_t limit);
    void PartsRandomListSet(int type, std::vector<int32_t>& temp, int32_t tech);
    void StatListReset();
    bool PartsAssemble();
    void PartsAssemble_Sub(int stock, int optics, int grip);
    void PartsAssemble_MuzzleAndAux();
    bool PartsRequireCheck() const;
    void PartsRandom(int32_t partsNum);
    void BaseStatSet();

    // Whether the first-order tutorial hold stops the rival tick now.
    bool TickHeld() const;

    // The rules as pure functions, so a test can check them without a running game.
    //
    // The kind of building (0..2) a rival goes for; `playerLevel` is the player's summed firearm
    // research of the part kinds.
    static int BuildingChoice(const Rival& rival, int32_t playerLevel);
    // The price of the next technology level of a rival at `tech`.
    static int32_t ResearchCost(int32_t aiResearchPrice, int32_t tech);
    // The average price of the part-unlocking firearm research kinds.
    static int32_t AIResearchPrice(const std::vector<int32_t>& prices_gun);
    // Whether `gun` meets `requirement` on the ten performance stats, zeros compared as well.
    static bool MeetsRequirement(const GunStats& gun, const std::vector<float>& requirement);

    // The rival list panel: shown by the button beside the market's title, closed by its own button.
    void RivalListShow(bool show);
    // The shown rows share the list's height in fifths, or in as many parts as there are rows where
    // a fifth would be shorter than RivalRowMinimum (a short canvas).
    void RivalRowsLayout();
    static constexpr float RivalRowMinimum = 100.0f;

    // Number of rivals of this game, set by the new-game setup; 0 before a game exists.
    int32_t NumberOfRiveals = 0;
    // The rival list panel and its rows, one per possible rival.
    engine::Node* rivalList = nullptr;
    std::array<RivalInfoButton, NumberOfRows> rivalRows{};
    // The rivals, in creation order.
    std::vector<RivalPtr> rivals;
    // Game seconds since the last rival tick.
    float timer = 0.0f;
    // Units each rival has on the market, by position in `rivals`.
    std::vector<int32_t> goods_exist;
    // The base price of one technology level.
    int32_t ai_researchPrice = 0;

    // The design being worked on, and the fixed parts it starts from.
    GunStats totalGunInfo{};
    GunStats baseStat{};
    // Candidate grade rows of the magazine, butt, optics, grip, muzzle and auxiliary.
    std::vector<int32_t> magazine_temp, stock_temp, optics_temp, grip_temp, muzzle_temp, auxiliary_temp;

  private:
    // The figures a row's text was last written from; a row whose figures are unchanged keeps its
    // text, the same one RivalDetailText would write again.
    struct RowFigures {
        int32_t AI_Num = -1, Tech = 0, copper = 0, iron = 0, Money = 0;
        bool operator==(const RowFigures&) const = default;
    };
    // Rewrites the rows (all of them with `force`, else the ones whose rival changed).
    void RefreshRows(bool force);
    std::array<RowFigures, NumberOfRows> shownFigures_{};

    // The rival at `position` of `rivals`, for the console; a clear error outside the list.
    Rival& At(int32_t position);
    // The candidate list of part type `type` (2..7), none for the others.
    std::vector<int32_t>* CandidateList(int type);
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::Rival> {
    static void Describe(RecordSchema<gunworks::Rival>& s) {
        using gunworks::Rival;
        s.Field("Tech", &Rival::Tech)
            .Field("Money", &Rival::Money)
            .Field("AI_Num", &Rival::AI_Num)
            .Field("Potential", &Rival::Potential)
            .Field("BuildMaterials", &Rival::BuildMaterials)
            .Field("OwnedBuilding", &Rival::OwnedBuilding)
            .Field("OwnedResource", &Rival::OwnedResource)
            .Field("rivalType", &Rival::rivalType);
    }
};
