/*
 * Takes the player from a tapped build card or demolish button to a changed map, and works out the
 * effective output, upkeep, supply and reach of the building kinds. A button switches on build or
 * demolish mode, the next single touch is turned into a cell, and TouchCell carries out the action
 * and ends the mode whether or not it succeeded. A built object is cloned from its kind's template
 * and owned by ProductionManager, while BuildingList here keeps plain pointers to it and the
 * building map keeps its number. Those records must change together, and EndClearCheck then
 * refreshes what depends on them. Effective values are computed on demand from the base value,
 * research counters and held policies, so a new policy needs no change to existing buildings.
 * Awake has to run before anything that reads the templates.
 */
#include "game/buildings/BuildHelper.h"

#include <algorithm>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/layout/Binder.h"
#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/world/Camera.h"
#include "engine/world/World.h"
#include "game/buildings/BuildingConsole.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/data/XmlHelper.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingUIHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

// Indexed by building number, so the order must match the numbers used in MakeTemplate and the
// upkeep and placement tables.
const std::array<const char*, BuildHelper::NumberOfBuilding> BuildHelper::kArt = {
    "building_stone_mine",  "building_coal_mine", "building_copper_mine", "building_iron_mine",
    "building_power_plant", "building_farm",      "building_house",       "building_lab"};

namespace {

// Columns of the per-resource rows in the upkeep table.
constexpr int kFood = 4;
constexpr int kMoney = 6;
constexpr int kCoal = 1;

// The base values of each kind, chosen so that a company founded with 1 000 money and no stocks
// can build its way up (see docs/tables.md): mines a few tenths of a unit per second, a farm
// feeding six houses or labs, a house housing six workers, a plant lifting the mines two cells
// around it by a quarter.
std::unique_ptr<BaseBuilding> MakeTemplate(int32_t n) {
    // The three template classes share one base pointer here, and the class chosen decides which
    // effective values apply later, since the readers test it with dynamic_cast.
    std::unique_ptr<BaseBuilding> t;
    auto resource = [](float out) {
        auto b = std::make_unique<ResourceBuilding>();
        b->outPut = out;
        return b;
    };
    switch (n) {
        case 0:
            t = resource(0.3f);
            break;
        case 1:
            t = resource(0.25f);
            break;
        case 2:
        case 3:
            t = resource(0.113f);
            break;
        case 4: {
            auto a = std::make_unique<AoEBuilding>();
            a->range = 2;
            a->multiply = 0.25f;
            t = std::move(a);
            break;
        }
        case 5:
            t = resource(0.3f);
            break;
        case 6: {
            auto p = std::make_unique<PopBuilding>();
            p->popSupply = 6;
            t = std::move(p);
            break;
        }
        // Of the numbers Awake passes in, only 7, the lab, lands here.
        default:
            t = resource(0.2f);
            break;
    }
    // Set for all kinds in one place: research, policy and icon lookups go by this number, and
    // clones take it over from the template.
    t->buildingNum = n;
    return t;
}

bool Holds(int32_t policy) {
    return PolicyManager::Instance().ContainPolicy(policy);
}

// A null node is skipped, so DestroyingEnd can run before Bind has found the guide.
void SetActive(engine::Node* n, bool active) {
    if (n) n->SetActive(active);
}

}  // namespace

// The templates come first because the init step walks them to fill placeableTiles. Without them
// the rows would stay zero and no kind could be placed on any tile.
void BuildHelper::Awake() {
    for (int32_t n = 0; n < NumberOfBuilding; ++n) object_templates[n] = MakeTemplate(n);
    BuildHelper_Awake_Init();
}

// Resets the tables and both modes to their starting state but leaves prices and owned buildings
// alone. It also zeroes the money upkeep of houses and labs, so BuildHelper_MoneyCost_Set has to
// run after it.
void BuildHelper::BuildHelper_Awake_Init() {
    maintenance = {};
    needPopulation = {};
    placeableTiles = {};
    currentBuildPrice = {};
    currentBuildNum = -1;
    IsBuilding = false;
    IsDestroying = false;
    maintenance[4][kCoal] = 0.1f;
    maintenance[6][kFood] = 0.05f;
    maintenance[7][kFood] = 0.05f;
    // One worker is the default; the plant and lab need two and the house none.
    needPopulation.fill(1);
    needPopulation[4] = 2;
    needPopulation[6] = 0;
    needPopulation[7] = 2;
    // One row per building number, one column per tile kind, where 1 means allowed. Each of the
    // four mines has a single kind of its own (0 on 3, 1 on 0, 2 on 2, 3 on 1), the plant goes
    // anywhere, and farm, house and lab share kind 4.
    for (const auto& t : object_templates) {
        if (!t) continue;
        auto& row = placeableTiles[t->buildingNum];
        switch (t->buildingNum) {
            case 0:
                row[3] = 1;
                break;
            case 1:
                row[0] = 1;
                break;
            case 2:
                row[2] = 1;
                break;
            case 3:
                row[1] = 1;
                break;
            case 4:
                row.fill(1);
                break;
            default:
                row[4] = 1;
                break;
        }
    }
}

void BuildHelper::BuildHelper_MoneyCost_Set() {
    const int32_t rivals = RivalHelper::Instance().NumberOfRiveals;
    maintenance[6][kMoney] = rivals == 2 ? 0.2f : 0.4f;
    maintenance[7][kMoney] = rivals == 2 ? 0.1f : 0.2f;
}

void BuildHelper::AfterSaveLoad_DifficultySet() {
    // Cleared first, so an entry the loader does not fill reads as 0 rather than keeping an
    // earlier price.
    prices = {};
    XmlHelper::Instance().LoadXml_BuildingPrice(prices);
}

// A number outside the table gives 0, which callers treat as no price at all.
int32_t BuildHelper::GetPrices(int32_t buildNum, int32_t resource) const {
    if (buildNum < 0 || buildNum >= NumberOfBuilding || resource < 0 || resource >= NumberOfResource)
        return 0;
    return prices[buildNum][resource];
}

int32_t BuildHelper::GetneedPopulation(int32_t buildNum) const {
    if (buildNum < 0 || buildNum >= NumberOfBuilding) return 0;
    return needPopulation[buildNum];
}

float BuildHelper::GetMaintenance(int32_t n, int32_t r) const {
    if (n < 0 || n >= NumberOfBuilding || r < 0 || r >= NumberOfResource) return 0.0f;
    float m = maintenance[n][r];
    const ResearchHelper& research = ResearchHelper::Instance();
    if (r == kMoney) {
        if (n == 7 && Holds(7)) m *= 2.0f;
    } else if (n == 7 || n == 6) {
        if (research.hasMaintenanceHouseAndLab >= 1)
            m *= 1.0f - ResearchHelper::MaintenanceHouseAndLab_Reduce *
                            static_cast<float>(research.hasMaintenanceHouseAndLab);
        if (n == 6 && Holds(8)) m *= 3.0f;
    } else if (n == 4) {
        if (research.hasMaintenancePowerPlant >= 1)
            m *= 1.0f - ResearchHelper::MaintenancePowerPlant_Reduce *
                            static_cast<float>(research.hasMaintenancePowerPlant);
        if (Holds(5)) m *= 2.0f;
    }
    // Enough research levels could push the reduction factor below zero; the floor keeps upkeep
    // from turning into income.
    return std::max(0.0f, m);
}

// Collects the research factor and the policy and event modifier separately; GetoutPut hands both
// to ApplyOutputTerms with the base output.
BuildHelper::OutputTerms BuildHelper::GetOutputTerms(int32_t n) const {
    const ResearchHelper& research = ResearchHelper::Instance();
    OutputTerms t;
    // Linear in the level, not compounding. At level 0 the factor keeps its default. A building
    // number matches at most one of the four groups below, so the factor is set at most once.
    auto level = [&t](int32_t counter, float step) {
        if (counter >= 1) t.research = 1.0f + step * static_cast<float>(counter);
    };
    const bool low = n == 0 || n == 1, high = n == 2 || n == 3, farm = n == 5, lab = n == 7;
    if (low) level(research.hasLowMine, ResearchHelper::LowMine_Increase);
    if (high) level(research.hasHighMine, ResearchHelper::HighMine_Increase);
    if (farm) level(research.hasFarm, ResearchHelper::Farm_Increase);
    if (lab) level(research.hasLab, ResearchHelper::Lab_Increase);

    // The policy rows in order: the first sets the start, the others move it.
    float& m = t.modifiers;
    // These are assignments, so this row must stay ahead of the additive ones or it would wipe
    // them out. With policies 1 and 2 both held, a low mine gets 1.4 - 0.5 = 0.9 and a high mine
    // 0.8 + 0.3 = 1.1.
    if (Holds(1)) {
        if (low || farm) m = 1.4f;
        if (high) m = 0.8f;
    }
    if (Holds(2)) {
        if (low || farm) m -= 0.5f;
        if (high) m += 0.3f;
    }
    if (Holds(3)) {
        if (low || high || farm) m += 0.1f;
        // Also an assignment, but no earlier row touches the lab. Policy 7 further down then adds
        // to it: 0.7 + 0.4 = 1.1 with both held.
        if (lab) m = 0.7f;
    }
    // The mines' side of policy 4; GetMultiply gives the power plant 0.3 more for the same policy.
    if (Holds(4) && (low || high)) m -= 0.2f;
    if (Holds(6)) {
        if (low || high) m -= 0.2f;
        if (farm) m += 0.7f;
    }
    if (Holds(7) && lab) m += 0.4f;
    // Running buffs are added whatever the building kind, and a buff whose time has reached zero
    // no longer counts even if it is still in the list.
    for (const Buff& buff : EventManager::Instance().eventBuffs)
        if (buff.time > 0.0f) m += buff.effect;
    return t;
}

// The building's own currentEfficiency is not part of this result, so a template and a placed
// building with the same base output give the same number.
float BuildHelper::GetoutPut(const ResourceBuilding& b) const {
    return ApplyOutputTerms(b.outPut, GetOutputTerms(b.buildingNum));
}

// Research is added before the policy's factor, so policy 8 also raises the researched part. The
// result is cut to a whole number: a base of 6 without research gives 7.2 and so 7.
int32_t BuildHelper::GetpopSupply(const PopBuilding& p) const {
    int32_t s = p.popSupply;
    if (p.buildingNum == 6) {
        const ResearchHelper& research = ResearchHelper::Instance();
        if (research.hasHouse >= 1) s += ResearchHelper::House_Increase * research.hasHouse;
        if (Holds(8)) s = engine::Truncate(static_cast<float>(s) * 1.2f);
    }
    return std::max(0, s);
}

// The range grows by whole cells per research level and is never negative.
int32_t BuildHelper::GetRange(const AoEBuilding& a) const {
    int32_t r = a.range;
    const ResearchHelper& research = ResearchHelper::Instance();
    if (a.buildingNum == 4 && research.hasRangePowerPlant >= 1)
        r += ResearchHelper::RangePowerPlant_Increase * research.hasRangePowerPlant;
    return std::max(0, r);
}

float BuildHelper::GetMultiply(const AoEBuilding& a) const {
    float m = a.multiply;
    if (a.buildingNum == 4) {
        const ResearchHelper& research = ResearchHelper::Instance();
        if (research.hasPowerPlant >= 1)
            m += ResearchHelper::PowerPlant_Increase * static_cast<float>(research.hasPowerPlant);
        if (Holds(4)) m += 0.3f;
        if (Holds(5)) m += 0.1f;
    }
    return std::max(0.0f, m);
}

// The house passes without asking the ledger, so a shortage of population cannot block the
// building that raises the supply. The number indexes the table unchecked, so callers must have
// checked its range.
bool BuildHelper::PopulationAllows(int32_t num) const {
    return num == 6 || PlayerHelper::Instance().PossiblePop(needPopulation[num]);
}

void BuildHelper::BuildButtonClick(int32_t num) {
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    if (num < 0 || num >= NumberOfBuilding) return;
    // Demolish mode ends before the checks that may return early, so a press on a build card
    // leaves it even when nothing can be built.
    DestroyingEnd();
    if (!PopulationAllows(num)) return;
    // TouchCell later charges this array, so the price is fixed when the card is pressed, not when
    // the cell is tapped.
    for (int32_t r = 0; r < NumberOfResource; ++r) currentBuildPrice[r] = GetPrices(num, r);
    if (!PlayerHelper::Instance().HasResources(currentBuildPrice)) return;
    RandomGeneration& map = RandomGeneration::Instance();
    int shown = 0;
    // Shows the mask layers of the tile kinds this building may stand on and hides the others. The
    // loop is bounded by the layers that exist as well as by the number of kinds.
    for (int32_t k = 0; k < NumberOfTileKinds && k < static_cast<int32_t>(map.tileMapMask.size()); ++k) {
        // A layer without an entry in the empty flags counts as empty and is not shown.
        const bool empty = k >= static_cast<int32_t>(map.tileMapMaskEmpty.size()) || map.tileMapMaskEmpty[k];
        const bool show = placeableTiles[num][k] == 1 && !empty;
        if (map.tileMapMask[k]) map.tileMapMask[k]->visible = show;
        if (show) ++shown;
    }
    // With no layer to show there is nowhere to build, so build mode is not switched on.
    if (shown > 0) {
        currentBuildNum = num;
        IsBuilding = true;
    }
}

void BuildHelper::DestroyButtonClick() {
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    // Hides the masks and clears the chosen number first; TouchCell tests build mode before
    // demolish mode, so a leftover build flag would win.
    BuildingEnd();
    IsDestroying = true;
    SetActive(destroyGuide, true);
}

void BuildHelper::Update(float) {
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    const engine::InputState& input = platform().input;
    // Exactly one finger must be down, so a second finger joining the first does not place or
    // demolish anything.
    if (input.TouchCount() != 1) return;
    const engine::Touch& touch = input.Touches()[0];
    // Only the frame in which the finger went down.
    if (!touch.began) return;
    TouchStep(touch.position);
}

// Without an active mode a touch does nothing here. A touch on the interface, or one made with no
// tile map, still goes on to TouchCell with an empty cell, which changes no building but ends the
// mode.
void BuildHelper::TouchStep(engine::Vec2 screen) {
    if (!IsBuilding && !IsDestroying) return;
    RandomGeneration& map = RandomGeneration::Instance();
    std::optional<engine::Cell> cell;
    if (!IsPointerOverUIObject(screen) && map.tileMap)
        cell = map.tileMap->WorldToCell(platform().camera.ScreenToWorld(screen));
    TouchCell(cell);
}

void BuildHelper::TouchCell(std::optional<engine::Cell> cell) {
    RandomGeneration& map = RandomGeneration::Instance();
    if (IsBuilding && currentBuildNum >= 0) {
        if (cell) {
            const int32_t k = map.GetWhatTileIntByName(*cell);
            // The building map holds -1 for a free cell. Contains has to be tested before At, as
            // the touch may fall outside the map.
            const bool free = map.buildingMap && map.buildingMap->Contains(cell->x, cell->y) &&
                              map.buildingMap->At(cell->x, cell->y) == -1;
            // The order matters: the kind's range is checked before it is used as an index, and
            // PayResource stands last because it takes the payment, so a tap refused by an earlier
            // test costs nothing. Population is asked again because it may have changed since the
            // card was pressed.
            if (k >= 0 && k < NumberOfTileKinds && placeableTiles[currentBuildNum][k] == 1 && free &&
                PopulationAllows(currentBuildNum) && PlayerHelper::Instance().PayResource(currentBuildPrice))
                CompleteBuiling(*cell);
        }
        // Runs after CompleteBuiling, which still reads currentBuildNum. It also runs after a
        // refused tap, so each building takes a new press on its card.
        BuildingEnd();
    } else if (IsDestroying) {
        if (cell && map.buildingMap && map.buildingMap->Contains(cell->x, cell->y) &&
            map.buildingMap->At(cell->x, cell->y) != -1)
            DestroyBuilding(*cell);
        DestroyingEnd();
    }
}

// Clones the template, gives it a sprite and collider, and hands ownership to ProductionManager.
// It does not count the building or mark the map; both callers do the counting through
// BuildingNumberInfoSet. The number must be in range.
BaseBuilding& BuildHelper::CreateBuildingObject(int32_t n, engine::Cell cell) {
    std::unique_ptr<BaseBuilding> b = object_templates[n]->CloneTemplate();
    const RandomGeneration& map = RandomGeneration::Instance();
    engine::World& world = platform().world;
    b->cell = cell;
    // Without a tile map the position falls back to the cell's centre, so cell (3, 4) gives (3.5,
    // 4.5).
    b->position = map.tileMap
                      ? map.tileMap->CellToWorld(cell)
                      : engine::Vec2{static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f};
    b->world = &world;
    b->sprite = &world.CreateSprite(kArt[n]);
    b->sprite->position = b->position;
    b->sprite->size = {1.0f, 1.0f};
    world.SetCollider(*b->sprite, "Building", {1.0f, 1.0f});
    // Taken before the move, which leaves b empty. The object itself stays where it is when the
    // owning list grows, so the reference remains valid until the building is erased.
    BaseBuilding& ref = *b;
    ProductionManager::Instance().trans.push_back(std::move(b));
    return ref;
}

// Takes no payment and repeats no checks. It needs a valid currentBuildNum, an existing building
// map and a cell inside it, which its callers have to ensure.
void BuildHelper::CompleteBuiling(engine::Cell cell) {
    SoundHelper::Instance().PlayOnce(6, 1.0f);
    RandomGeneration::Instance().buildingMap->At(cell.x, cell.y) = currentBuildNum;
    BaseBuilding& b = CreateBuildingObject(currentBuildNum, cell);
    OrderInLayerSet(*b.sprite, cell);
    b.sprite->Play("stand");
    BuildingNumberInfoSet(currentBuildNum, true, &b);
    // Called once the map, the object and the count agree, so the refreshes do not work from a
    // half-made building.
    EndClearCheck();
    TutorialAfterBuilding(currentBuildNum);
}

// The tutorial's building steps, each on the stage as the one before it left it.
void BuildHelper::TutorialAfterBuilding(int32_t built) {
    // The half-step stages are exact in binary floating point, so comparing with == is reliable.
    // The counts already include the new building, so "> 9" is met by the tenth. Stage 4.5 is
    // missing here because it waits for a demolition and is handled in DestroyBuilding.
    Talker& talker = Talker::Instance();
    const auto& owned = OwnedNumberOfBuilding;
    if (talker.dialogueNum == 2.5f && built == 0) talker.DialogueStart(3.0f, false);
    if (talker.dialogueNum == 3.5f && owned[0] > 9) talker.DialogueStart(4.0f, false);
    if (talker.dialogueNum == 5.5f && built == 1) talker.DialogueStart(6.0f, false);
    if (talker.dialogueNum == 6.5f && built == 6) talker.DialogueStart(7.0f, false);
    if (talker.dialogueNum == 7.5f && owned[2] >= 3 && owned[3] >= 2) talker.DialogueStart(8.0f, false);
}

void BuildHelper::DestroyBuilding(engine::Cell cell) {
    SoundHelper::Instance().PlayOnce(5, 1.0f);
    RandomGeneration& map = RandomGeneration::Instance();
    if (!map.buildingMap || !map.buildingMap->Contains(cell.x, cell.y)) return;
    const int32_t n = map.buildingMap->At(cell.x, cell.y);
    // The headquarters block is never demolished.
    if (n < 0 || n >= NumberOfBuilding) return;
    // The same conversion that placed the sprite, which is why the exact comparison of coordinates
    // below can match.
    const engine::Vec2 p = map.tileMap ? map.tileMap->CellToWorld(cell) : engine::Vec2{};
    BaseBuilding* found = nullptr;
    for (engine::Sprite* s : platform().world.QueryPoint("Building", p)) {
        if (s->position.x != p.x || s->position.y != p.y) continue;
        // The query returns sprites, so the building is found by comparing sprite pointers within
        // the list of the kind the map names.
        for (BaseBuilding* b : BuildingList[n])
            if (b->sprite == s) found = b;
        if (found) break;
    }
    // Nothing has been refunded or removed up to here, so a failed search leaves the records as
    // they were.
    if (!found) return;
    // The refund is based on the price table as it stands now, not on what was paid when the
    // building was placed.
    for (int32_t r = 0; r < NumberOfResource; ++r) currentBuildPrice[r] = GetPrices(n, r);
    PlayerHelper::Instance().RefundResource(currentBuildPrice);
    // The plain pointer has to leave BuildingList before the erase below destroys the object, or
    // the list would keep a dangling one.
    BuildingNumberInfoSet(n, false, found);
    found->active = false;
    auto& objects = ProductionManager::Instance().trans;
    // Relies on a listed building also being in trans, since erasing the end iterator is
    // undefined. CreateBuildingObject adds it there before it is listed. The pointer found must
    // not be used after this.
    objects.erase(
        std::find_if(objects.begin(), objects.end(), [found](const auto& o) { return o.get() == found; }));
    // Frees the cell before the refreshes run, so it can be built on again.
    map.buildingMap->At(cell.x, cell.y) = -1;
    EndClearCheck();
    Talker& talker = Talker::Instance();
    if (talker.dialogueNum == 4.5f) talker.DialogueStart(5.0f, false);
}

// Puts up a building the map already records. Unlike CompleteBuiling it takes no payment, does not
// write the building map and does not run EndClearCheck, so the caller marks the cell and
// refreshes when needed. Each call also draws one value from the game's random source.
void BuildHelper::MapGenerationBuilding(int32_t x, int32_t y, int32_t n) {
    if (n < 0 || n >= NumberOfBuilding) return;
    const engine::Cell cell{x, y};
    BaseBuilding& b = CreateBuildingObject(n, cell);
    OrderInLayerSet(*b.sprite, cell);
    BuildingNumberInfoSet(n, true, &b);
    b.sprite->Play("stand", Game::Current().random().Value());
}

void BuildHelper::OrderInLayerSet(engine::Sprite& sprite, engine::Cell cell) const {
    const int32_t w = RandomGeneration::Instance().width;
    // Lower rows get the higher order, and within a row it rises with x. While x stays below the
    // width the rows cannot overlap: at width 10, cell (0, 1) gets -20 and cell (9, 2) gets -21.
    sprite.sortingOrder = cell.x - w * (cell.y + 1);
}

// The one place where a single building is added to or taken off the records. The count and the
// list change together, so the count stays equal to the list's length. A number out of range or a
// null object changes nothing.
void BuildHelper::BuildingNumberInfoSet(int32_t n, bool plus, BaseBuilding* obj) {
    if (n < 0 || n >= NumberOfBuilding || !obj) return;
    auto& list = BuildingList[n];
    if (plus) {
        ++OwnedNumberOfBuilding[n];
        list.push_back(obj);
    } else {
        --OwnedNumberOfBuilding[n];
        list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    }
    // The fair price follows the copper and iron mines.
    MakingUIHelper::Instance().Show_AffordablePrice();
}

// Refreshes what depends on the set of buildings. The production checks run before the journal,
// cards and policy texts, so those are written after the recalculation.
void BuildHelper::EndClearCheck() {
    RandomGeneration::Instance().MaskTilemapUpdate();
    ProductionManager& production = ProductionManager::Instance();
    production.MultiplyCheck();
    production.ConsumePopCheck();
    JournalHelper& journal = JournalHelper::Instance();
    journal.PlayerInfoRefresh(false);
    journal.OwnedBuildingInfoRefresh();
    BuildingResourceUISet();
    // The policy cards' conditions count the buildings.
    PolicyManager::Instance().PolicyAllTextRefresh();
}

// Null layers are skipped. The copied price is left as it is, since the next press on a card or
// demolition writes it again.
void BuildHelper::BuildingEnd() {
    for (engine::TileLayer* layer : RandomGeneration::Instance().tileMapMask)
        if (layer) layer->visible = false;
    currentBuildNum = -1;
    IsBuilding = false;
}

void BuildHelper::DestroyingEnd() {
    SetActive(destroyGuide, false);
    IsDestroying = false;
}

// Leaves both modes at once. The layers are hidden after the mask update, so they end up invisible
// whatever the update did to them.
void BuildHelper::TouchBuildingReset() {
    RandomGeneration::Instance().MaskTilemapUpdate();
    BuildingEnd();
    DestroyingEnd();
}

// Destroys the owned objects and then drops the pointers to them, so nothing may read BuildingList
// between the two steps. The building map keeps its numbers and no display is refreshed; that is
// left to the caller.
void BuildHelper::DestroyAllBuilding() {
    ProductionManager::Instance().trans.clear();
    OwnedNumberOfBuilding.fill(0);
    for (auto& list : BuildingList) list.clear();
}

bool BuildHelper::IsPointerOverUIObject(engine::Vec2 screenPos) {
    return platform().events.IsPointerOverUI(screenPos);
}

// Appends to the given text instead of replacing it. A power plant, or a building whose output or
// supply is zero, adds nothing.
void BuildHelper::RefreshUI_OutPut(const BaseBuilding& building, std::string& text) const {
    if (auto* r = dynamic_cast<const ResourceBuilding*>(&building)) {
        const float out = GetoutPut(*r);
        if (out > 0.0f) {
            // Turns a building number into the icon of what it makes: the farm, 5, shows icon 4
            // and the lab, 7, shows icon 5. The -1 entries belong to the plant and the house,
            // which are not ResourceBuilding and do not reach this lookup.
            static constexpr int kIcon[NumberOfBuilding] = {0, 1, 2, 3, -1, 4, -1, 5};
            text += "+" + engine::FormatMaxDecimals(out, 3) +
                    " <sprite index=" + std::to_string(kIcon[building.buildingNum]) + "> ";
        }
    } else if (auto* p = dynamic_cast<const PopBuilding*>(&building)) {
        const int32_t supply = GetpopSupply(*p);
        if (supply > 0) text += "+" + std::to_string(supply) + " <sprite index=7> ";
    }
}

// Gathers everything a card shows, so that it can be compared before any text is built. The index
// must be a valid building number and the templates must exist.
BuildHelper::CardValues BuildHelper::BuildingCardValues(int32_t i) const {
    const TextHelper& texts = TextHelper::Instance();
    // A missing text becomes an empty view. The views point into TextHelper's own strings and hold
    // only while those lists are unchanged.
    auto entry = [](const std::vector<std::string>& list, size_t k) -> std::string_view {
        return k < list.size() ? std::string_view(list[k]) : std::string_view();
    };
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const BaseBuilding& b = *object_templates[i];
    CardValues v;
    v.texts = {entry(texts.String_BuildingName, i), entry(texts.String_Content, 0),
               entry(texts.String_Content, 1), entry(texts.String_Content, 2),
               entry(texts.String_BuildingContent, i == 4 ? 4 : i)};
    if (auto* r = dynamic_cast<const ResourceBuilding*>(&b)) {
        static constexpr int kIcon[NumberOfBuilding] = {0, 1, 2, 3, -1, 4, -1, 5};
        v.resource = true;
        v.out = GetoutPut(*r);
        v.icon = kIcon[b.buildingNum];
    } else if (auto* p = dynamic_cast<const PopBuilding*>(&b)) {
        v.pop = true;
        v.supply = GetpopSupply(*p);
    }
    for (int32_t r = 0; r < NumberOfResource; ++r) {
        v.upkeep[r] = GetMaintenance(i, r);
        v.price[r] = GetPrices(i, r);
        // Only a resource with a price can be marked short, so an empty stock does not matter for
        // one the building does not need.
        v.priceShort[r] = v.price[r] > 0 && ledger.Item(r) < static_cast<float>(v.price[r]);
    }
    v.need = needPopulation[i];
    v.needShort = v.need > 0 && !ledger.PossiblePop(v.need);
    if (i == 4) {
        // The unchecked cast holds because MakeTemplate gives number 4 the AoEBuilding class.
        const auto& plant = static_cast<const AoEBuilding&>(b);
        v.range = GetRange(plant);
        v.multiply = GetMultiply(plant);
    }
    return v;
}

std::string BuildHelper::BuildingCardText(int32_t i) const {
    return BuildingCardText(BuildingCardValues(i), i);
}

// Works from the passed values and index alone, so equal values for the same card give equal text.
// BuildingResourceUISet relies on that when it skips a card.
std::string BuildHelper::BuildingCardText(const CardValues& v, int32_t i) {
    std::string text = "<#F5FF78><size=115%>";
    text += v.texts[0];
    text += "</size></color>   ";
    if (v.resource && v.out > 0.0f)
        text += "+" + engine::FormatMaxDecimals(v.out, 3) + " <sprite index=" + std::to_string(v.icon) + "> ";
    else if (v.pop && v.supply > 0)
        text += "+" + std::to_string(v.supply) + " <sprite index=7> ";
    text += "\n";
    // Tracks whether the upkeep label has been written: it goes in front of the first positive
    // amount, and a card without upkeep gets neither label nor line.
    bool upkeep = false;
    for (int32_t r = 0; r < NumberOfResource; ++r) {
        const float m = v.upkeep[r];
        if (m <= 0.0f) continue;
        if (!upkeep) {
            text += v.texts[1];
            text += " : ";
        }
        upkeep = true;
        text +=
            engine::FormatMaxDecimals(m, 2) + " <size=80%><sprite index=" + std::to_string(r) + "></size> ";
    }
    if (upkeep) text += "\n";
    std::string priceLabel = "<lowercase>";
    priceLabel += v.texts[2];
    priceLabel += "</lowercase> : ";
    // The price label is written once, before the first priced resource. If there is none, the
    // population need below writes it instead, and with neither the label is left out.
    bool priced = false;
    for (int32_t r = 0; r < NumberOfResource; ++r) {
        const int32_t price = v.price[r];
        if (price <= 0) continue;
        if (!priced) text += priceLabel;
        priced = true;
        if (v.priceShort[r]) text += "<#FF4A4A>";
        text += engine::FormatMaxDecimals(price, 2) + "<size=83%><sprite index=" + std::to_string(r) +
                "></size></color> ";
    }
    if (v.need > 0) {
        if (!priced) text += priceLabel;
        if (v.needShort) text += "<#FF4A4A>";
        text += std::to_string(v.need) + "<size=83%><sprite index=7></size></color>\n";
    } else {
        text += "\n";
    }
    text += v.texts[3];
    text += "\n";
    if (i == 4) {
        // The description is copied because its placeholders are replaced: the first '@' by the
        // range and the first '#' by the bonus as a factor, so a bonus of 0.25 is shown as 1.25. A
        // text without them is kept as it is.
        std::string d(v.texts[4]);
        if (size_t at = d.find('@'); at != std::string::npos) d.replace(at, 1, std::to_string(v.range));
        if (size_t at = d.find('#'); at != std::string::npos)
            d.replace(at, 1, engine::FormatMaxDecimals(v.multiply + 1.0f, 2));
        text += d;
    } else {
        text += v.texts[4];
    }
    return text;
}

namespace {

bool SameCard(const BuildHelper::CardValues& a, const BuildHelper::CardValues& b,
              const std::array<std::string, 5>& shownTexts) {
    // Compared with owned copies instead of b's views, because the strings those views pointed to
    // may have been replaced since the card was written.
    for (size_t k = 0; k < shownTexts.size(); ++k)
        if (a.texts[k] != shownTexts[k]) return false;
    // Floats are compared exactly on purpose: any change at all writes the card again, and
    // unchanged inputs give the same value.
    return a.resource == b.resource && a.pop == b.pop && a.out == b.out && a.icon == b.icon &&
           a.supply == b.supply && a.upkeep == b.upkeep && a.price == b.price &&
           a.priceShort == b.priceShort && a.need == b.need && a.needShort == b.needShort &&
           a.range == b.range && a.multiply == b.multiply;
}

}  // namespace

// A card is written again only when a value it is made from changed, or its label no longer shows
// what was written (a layout read again, a developer's set).
void BuildHelper::BuildingResourceUISet() {
    for (size_t i = 0; i < content_text.size() && i < static_cast<size_t>(NumberOfBuilding); ++i) {
        engine::Label* label = content_text[i];
        if (!label) continue;
        CardShown& shown = cardShown_[i];
        CardValues values = BuildingCardValues(static_cast<int32_t>(i));
        // The label's own text is compared as well, because equal values say nothing about whether
        // something else has overwritten the label.
        if (shown.valid && label->Text() == shown.text && SameCard(values, shown.values, shown.texts))
            continue;
        shown.text = BuildingCardText(values, static_cast<int32_t>(i));
        // Copies the texts into strings that outlive the views, ready for the next comparison.
        for (size_t k = 0; k < shown.texts.size(); ++k) shown.texts[k] = std::string(values.texts[k]);
        shown.values = values;
        shown.valid = true;
        label->SetText(shown.text);
    }
}

void BuildHelper::Bind(engine::Binder& b) {
    const std::string map = "/InGameCanvas/Body/BottomPanel/MapPanel/";
    buildingCardParent = &b.Need<engine::Node>(map + "BuildCards/Content");
    // Emptied first, so binding again does not append a second set. The position in the list is
    // the building number, as BuildingResourceUISet expects.
    content_text.clear();
    for (int32_t i = 0; i < NumberOfBuilding; ++i) {
        const std::string card = map + "BuildCards/Content/Card" + std::to_string(i);
        content_text.push_back(&b.Need<engine::Label>(card + "/Text"));
        // The index is captured by value, so each card keeps its own number after the loop moves
        // on.
        b.Wire(card, [this, i] { BuildButtonClick(i); });
    }
    destroyGuide = &b.Need<engine::Node>(map + "DestroyGuide");
    b.Wire("/InGameCanvas/Body/BottomPanel/DemolishButton", [this] { DestroyButtonClick(); });
    // A mask with the single bit of the layer number set: layer 3 would give 8.
    buildingLayerMask = 1 << platform().world.CollisionLayer("Building");
    SetActive(destroyGuide, false);

    b.Console()
        .ReadOnly("NumberOfBuilding", [] { return NumberOfBuilding; })
        .ReadOnly("NumberOfTileKinds", [] { return NumberOfTileKinds; })
        .Field("prices", prices)
        .Field("maintenance", maintenance)
        .Field("needPopulation", needPopulation)
        .Field("placeableTiles", placeableTiles)
        .Field("OwnedNumberOfBuilding", OwnedNumberOfBuilding)
        .Field("buildingCardParent", buildingCardParent)
        .Field("content_text", content_text)
        .Field("currentBuildPrice", currentBuildPrice)
        .Field("currentBuildNum", currentBuildNum)
        .Field("IsBuilding", IsBuilding)
        .Field("destroyGuide", destroyGuide)
        .Field("IsDestroying", IsDestroying)
        .Field("buildingLayerMask", buildingLayerMask)
        .Operation("BuildHelper_Awake_Init", [this] { BuildHelper_Awake_Init(); })
        .Operation("BuildHelper_MoneyCost_Set", [this] { BuildHelper_MoneyCost_Set(); })
        .Operation("AfterSaveLoad_DifficultySet", [this] { AfterSaveLoad_DifficultySet(); })
        .Operation("GetPrices", [this](int32_t n, int32_t r) { return GetPrices(n, r); })
        .Operation("GetneedPopulation", [this](int32_t n) { return GetneedPopulation(n); })
        .Operation("GetMaintenance", [this](int32_t n, int32_t r) { return GetMaintenance(n, r); })
        // The template's effective values; a building on the map shares its kind's.
        .Operation("GetoutPut",
                   [this](int32_t n) {
                       // The range is tested before the index is used. A number out of range, a
                       // missing template and a building of another class all end as a null
                       // pointer and return 0; the three operations after this work the same way.
                       auto* r = n >= 0 && n < NumberOfBuilding
                                     ? dynamic_cast<const ResourceBuilding*>(object_templates[n].get())
                                     : nullptr;
                       return r ? GetoutPut(*r) : 0.0f;
                   })
        .Operation("GetpopSupply",
                   [this](int32_t n) {
                       auto* p = n >= 0 && n < NumberOfBuilding
                                     ? dynamic_cast<const PopBuilding*>(object_templates[n].get())
                                     : nullptr;
                       return p ? GetpopSupply(*p) : 0;
                   })
        .Operation("GetRange",
                   [this](int32_t n) {
                       auto* a = n >= 0 && n < NumberOfBuilding
                                     ? dynamic_cast<const AoEBuilding*>(object_templates[n].get())
                                     : nullptr;
                       return a ? GetRange(*a) : 0;
                   })
        .Operation("GetMultiply",
                   [this](int32_t n) {
                       auto* a = n >= 0 && n < NumberOfBuilding
                                     ? dynamic_cast<const AoEBuilding*>(object_templates[n].get())
                                     : nullptr;
                       return a ? GetMultiply(*a) : 0.0f;
                   })
        .Operation("BuildButtonClick", [this](int32_t n) { BuildButtonClick(n); })
        .Operation("DestroyButtonClick", [this] { DestroyButtonClick(); })
        .Operation("CompleteBuiling",
                   [this](int32_t x, int32_t y) {
                       // CompleteBuiling writes to the map without checking, so a chosen kind, an
                       // existing map and a cell inside it are required here. No payment is taken
                       // on this path.
                       if (currentBuildNum >= 0 && RandomGeneration::Instance().buildingMap &&
                           RandomGeneration::Instance().buildingMap->Contains(x, y))
                           CompleteBuiling({x, y});
                   })
        .Operation("DestroyBuilding",
                   [this](int32_t x, int32_t y) {
                       DestroyBuilding({x, y});
                   })
        .Operation("MapGenerationBuilding",
                   [this](int32_t x, int32_t y, int32_t n) {
                       RandomGeneration& m = RandomGeneration::Instance();
                       // A developer's placement also marks the building map, as a loaded one would be.
                       if (!m.buildingMap || !m.buildingMap->Contains(x, y) || m.buildingMap->At(x, y) != -1)
                           return;
                       // Checked before the map is written, since MapGenerationBuilding would
                       // ignore a bad number and leave a mark with no building behind it.
                       if (n < 0 || n >= NumberOfBuilding) return;
                       m.buildingMap->At(x, y) = n;
                       MapGenerationBuilding(x, y, n);
                   })
        .Operation("EndClearCheck", [this] { EndClearCheck(); })
        .Operation("TouchBuildingReset", [this] { TouchBuildingReset(); })
        .Operation("DestroyAllBuilding", [this] { DestroyAllBuilding(); })
        .Operation("IsPointerOverUIObject",
                   [](float x, float y) {
                       return IsPointerOverUIObject({x, y});
                   })
        .Operation("BuildingEnd", [this] { BuildingEnd(); })
        .Operation("DestroyingEnd", [this] { DestroyingEnd(); })
        .Operation("BuildingResourceUISet", [this] { BuildingResourceUISet(); });
    b.AddBinding("object_templates", [this] {
        // The inner function collects the pointers anew each time it is called, so it follows
        // templates that Awake has replaced. The templates keep ownership.
        return std::make_unique<BuildingListBinding>([this] {
            std::vector<BaseBuilding*> v;
            for (auto& t : object_templates) v.push_back(t.get());
            return v;
        });
    });
    b.AddBinding("BuildingList", [this] { return std::make_unique<BuildingListsBinding>(&BuildingList); });
}

}  // namespace gunworks
