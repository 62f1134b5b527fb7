/*
 * Keeps the company's bought research, derives the production counters from it, and builds and
 * runs both research pages. Bind makes the cards and wires their buttons;
 * AfterSaveLoad_DifficultySet fills the prices; AfterLoad_Init brings the purchase lists to full
 * length, and until then a press does nothing. A press checks points and state, pays through
 * PlayerHelper, records the purchase and then refreshes cards and managers. researchCompleted
 * decides which production cards are open and what they say, and gunResearchLevel sets the firearm
 * prices and texts. Update lays cards out again when a visible page's width calls for another
 * number of columns.
 */
#include "game/research/ResearchHelper.h"

#include <algorithm>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/data/XmlHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/making/MakingHelper.h"

namespace gunworks {

namespace {

// These strings are initialised from top to bottom, so a page path has to stand above the list
// path built from it. Bind appends "/Content/" and a card's name to a list path to reach that
// card's button.
const std::string kProductionPage = "/InGameCanvas/Body/BottomPanel/ResearchPanel/ProductionResearch";
const std::string kProductionList = kProductionPage + "/List";
const std::string kFirearmPage = "/InGameCanvas/Body/BottomPanel/ResearchPanel/FirearmResearch";
const std::string kFirearmList = kFirearmPage + "/List";

// Sprite 5 of the resource icons is the research point.
constexpr int kResearchIcon = 5;
// A name this long (in characters) puts the price or the done mark on a line of its own.
constexpr size_t kLongName = 19;

// The entry of a list, or empty text when the list is shorter (a language file being edited).
const std::string& EntryOf(const std::vector<std::string>& list, int i) {
    // Static because the function hands out a reference; a local empty string would be gone before
    // the caller could read it.
    static const std::string none;
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : none;
}

// Whether each card's button takes a press now, by display position: the open entries of the page.
class OpenEntriesBinding final : public engine::Binding {
  public:
    // Keeps the list's address, not a copy, so readings follow later purchases; the list has to
    // outlive the binding.
    explicit OpenEntriesBinding(const std::vector<ResearchEntity>* entries) : entries_(entries) {}
    std::string TypeName() const override { return "bool list"; }
    std::optional<size_t> Count() const override { return entries_->size(); }
    engine::BindingPtr Index(int64_t i) const override {
        // The range is checked here because the reader made below indexes the list without a
        // check.
        if (i < 0 || static_cast<uint64_t>(i) >= entries_->size())
            throw engine::ConsoleError("an entry from 0 to " + std::to_string(entries_->size() - 1),
                                       std::to_string(i));
        const std::vector<ResearchEntity>* entries = entries_;
        const size_t at = static_cast<size_t>(i);
        // The reader looks the card up again at each call, so it reports the button's state at
        // that moment. A card without a button counts as closed.
        return std::make_unique<engine::console_detail::FunctionBinding<bool>>(
            [entries, at] {
                const ResearchEntity& e = (*entries)[at];
                return e.button != nullptr && e.button->interactable;
            },
            nullptr);
    }

  private:
    const std::vector<ResearchEntity>* entries_;
};

// Each card fills its column's share of the list's width less half a gap on either side; the content
// is inset by the rest of the padding, so the outer margins and the gaps between cards match.
// Returns the number of columns.
template <class Entry>
int LayoutCards(engine::ScrollView& list, engine::Node& content, const std::vector<Entry>& entries,
                float cardHeight) {
    // ColumnsFor returns at least 1, which the divisions and remainders by columns below rely on.
    const int columns = ResearchHelper::ColumnsFor(list.node().ScreenRect().w);
    const float gap = ResearchHelper::kCardGap, padding = ResearchHelper::kListPadding;
    const float halfGap = gap * 0.5f;
    content.rect.offsetMin.x = -(padding - halfGap);
    content.rect.offsetMax.x = -(padding - halfGap);
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::Node* card = entries[i].card;
        // Cards fill row by row: with two columns, entry 5 lands in column 1 of row 2 and is
        // anchored from 0.5 to 1 of the width.
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        card->rect.anchorMin = {static_cast<float>(col) / columns, 0.0f};
        card->rect.anchorMax = {static_cast<float>(col + 1) / columns, 0.0f};
        card->rect.pivot = {0.5f, 0.0f};
        card->rect.offsetMin.x = -halfGap;
        card->rect.offsetMax.x = -halfGap;
        card->rect.size.y = cardHeight;
        // Row 0 starts one padding in, and each further row adds a card and a gap: with 128-pixel
        // cards, row 2 sits at 16 + 2 x 140 = 296.
        card->rect.anchoredPosition = {0.0f, padding + row * (cardHeight + gap)};
    }
    // Adding columns - 1 before dividing rounds up, so a partly filled last row still counts: ten
    // cards in three columns take (10 + 2) / 3 = 4 rows.
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    // There is one gap fewer than there are rows. The 36 production cards in two columns need 32 +
    // 18 x 128 + 17 x 12 = 2540.
    content.rect.size.y = 2.0f * padding + rows * cardHeight + (rows - 1) * gap;
    return columns;
}

}  // namespace

// The tree of the research screen. Each type has four levels, item 4 x type + level - 1, each level
// needing the one below. The first level of the metal mines needs the first stone and coal item, the
// upkeep cuts need what they cut (farms for food, the first boiler for the plants), the plant's range
// needs its first boost, and the widest grid needs the power grid: the page reads top to bottom in
// roughly the order a company grows.
const std::vector<ResearchHelper::TreeEntry>& ResearchHelper::ProductionResearchTree() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Entries are pushed in item order, which makes an entry's index equal to its item
    // number; the extra need added to t[35] rests on that.
    static const std::vector<TreeEntry> tree = [] {
        // The prerequisite of level 1 of each type beside its own chain (-1: none).
        constexpr int32_t firstNeeds[NumberOfResearchType] = {-1, 0, -1, -1, -1, 0, 8, 20, 20};
        std::vector<TreeEntry> t;
        for (int32_t type = 0; type < NumberOfResearchType; ++type) {
            for (int32_t level = 1; level <= 4; ++level) {
                // Type 5 at level 3, for instance, is item 5 x 4 + 3 - 1 = 22.
                const int32_t n = type * 4 + level - 1;
                std::vector<int32_t> needs;
                // Item 4, the first of type 1, thus needs item 0 from the table, while item 5
                // needs item 4 from its own chain.
                if (level > 1) needs.push_back(n - 1);
                if (level == 1 && firstNeeds[type] >= 0) needs.push_back(firstNeeds[type]);
                t.push_back({n, type, level, std::move(needs)});
            }
        }
        // Wide Grid (range level 4) also needs Power Grid (boost level 3).
        t[35].required_research.push_back(22);
        // Item 35 ends up with two needs, 34 from its chain and 22, and both must be bought.
        return t;
    }();
    return tree;
}

// Ties a type number to its member for both Item and SetItem. An unknown type gives null, so
// callers test the pointer before using it. ResearchEffectToString uses the same numbering and has
// to change along with this switch.
int32_t* ResearchHelper::Counter(int type) {
    switch (type) {
        case 0:
            return &hasLowMine;
        case 1:
            return &hasHighMine;
        case 2:
            return &hasFarm;
        case 3:
            return &hasHouse;
        case 4:
            return &hasLab;
        case 5:
            return &hasPowerPlant;
        case 6:
            return &hasMaintenanceHouseAndLab;
        case 7:
            return &hasMaintenancePowerPlant;
        case 8:
            return &hasRangePowerPlant;
        default:
            return nullptr;
    }
}

// The cast serves to reuse Counter's switch from a const method; the pointer is read here and not
// written through.
int32_t ResearchHelper::Item(int type) const {
    const int32_t* c = const_cast<ResearchHelper*>(this)->Counter(type);
    return c ? *c : 0;
}

// Writes the value outright instead of adding to it, so setting the same level twice changes
// nothing the second time.
void ResearchHelper::SetItem(int type, int32_t value) {
    if (int32_t* c = Counter(type)) *c = value;
}

// Handles the two pages in turn: make the cards, wire the buttons, lay out. The entry lists are
// emptied first, so they hold just the cards made in this call. No text is written and no button
// is opened or closed here; that waits for AfterLoad_Init.
void ResearchHelper::Bind(engine::Binder& b) {
    productionList = &b.Need<engine::ScrollView>(kProductionList);
    productionContent = productionList->Content();
    productionResearch.clear();
    const auto& tree = ProductionResearchTree();
    for (size_t i = 0; i < tree.size(); ++i) {
        engine::Node& card = b.scene().Instantiate("ResearchEntry", *productionContent);
        // The name has to differ within the list and match the path given to Wire below, which is
        // how the card's button is found.
        card.name = "Entry" + std::to_string(i);
        ResearchEntity e;
        e.researchNum = tree[i].researchNum;
        e.research_Type = tree[i].research_Type;
        e.level = tree[i].level;
        e.required_research = tree[i].required_research;
        e.card = &card;
        // A template without a first child gives null here, and the check after the wiring reports
        // it as a BindError.
        e.text = card.Child(0) ? card.Child(0)->Get<engine::Label>() : nullptr;
        productionResearch.push_back(std::move(e));
    }
    // The list is complete before the buttons are wired, so an entry's address stays put.
    for (size_t i = 0; i < productionResearch.size(); ++i) {
        ResearchEntity& e = productionResearch[i];
        // The callback keeps the index and looks the entry up when the press comes.
        e.button = &b.Wire(kProductionList + "/Content/" + e.card->name,
                           [this, i] { ResearchButtonClick(productionResearch[i]); });
        if (!e.text)
            throw engine::BindError(
                "ResearchHelper: the ResearchEntry template needs a label as its first child");
    }
    productionColumns = 0;
    LayoutProductionCards();

    // Entry k of the firearm page buys a level of kind k.
    firearmList = &b.Need<engine::ScrollView>(kFirearmList);
    firearmContent = firearmList->Content();
    firearmResearch.clear();
    for (int k = 0; k < NumberOfGunResearch; ++k) {
        engine::Node& card = b.scene().Instantiate("FirearmEntry", *firearmContent);
        card.name = "Entry" + std::to_string(k);
        ResearchEntity_Gun e;
        e.research_Type = k;
        e.card = &card;
        e.text = card.Child(0) ? card.Child(0)->Get<engine::Label>() : nullptr;
        if (!e.text)
            throw engine::BindError(
                "ResearchHelper: the FirearmEntry template needs a label as its first child");
        firearmResearch.push_back(e);
    }
    // Wired in a second pass as well, once firearmResearch has stopped growing.
    for (size_t i = 0; i < firearmResearch.size(); ++i)
        firearmResearch[i].button = &b.Wire(kFirearmList + "/Content/" + firearmResearch[i].card->name,
                                            [this, i] { ResearchGunButtonClick(firearmResearch[i]); });
    firearmColumns = 0;
    LayoutFirearmCards();

    b.AddBinding("productionResearchOpen",
                 [this] { return std::make_unique<OpenEntriesBinding>(&productionResearch); });
    // Operations on a card take its display position and check it first, because the click methods
    // expect a reference to an existing entry. The two scroll readings give 0 while there is no
    // list.
    b.Console()
        .Field("researchCompleted", researchCompleted)
        .Field("gunResearchLevel", gunResearchLevel)
        .Field("prices", prices)
        .Field("prices_gun", prices_gun)
        .Field("hasLowMine", hasLowMine)
        .Field("hasHighMine", hasHighMine)
        .Field("hasFarm", hasFarm)
        .Field("hasHouse", hasHouse)
        .Field("hasLab", hasLab)
        .Field("hasPowerPlant", hasPowerPlant)
        .Field("hasMaintenanceHouseAndLab", hasMaintenanceHouseAndLab)
        .Field("hasMaintenancePowerPlant", hasMaintenancePowerPlant)
        .Field("hasRangePowerPlant", hasRangePowerPlant)
        .Field("productionResearch", productionResearch)
        .Field("productionList", productionList)
        .Field("productionContent", productionContent)
        .Field("productionColumns", productionColumns)
        .Field("firearmResearch", firearmResearch)
        .Field("firearmList", firearmList)
        .Field("firearmContent", firearmContent)
        .Field("firearmColumns", firearmColumns)
        .ReadOnly("firearmScroll", [this] { return firearmList ? firearmList->VerticalPosition() : 0.0f; })
        .ReadOnly("maxGunLevel", [] { return maxGunLevel; })
        .ReadOnly("maxGunLevel_Util", [] { return maxGunLevel_Util; })
        .ReadOnly("gunReserach_UtilEffect", [] { return gunReserach_UtilEffect; })
        // How far the list is scrolled: 0 at the top, 1 at the bottom.
        .ReadOnly("productionScroll",
                  [this] { return productionList ? productionList->VerticalPosition() : 0.0f; })
        .ReadOnly("NumberOfResearch", [] { return NumberOfResearch; })
        .ReadOnly("NumberOfGunResearch", [] { return NumberOfGunResearch; })
        .ReadOnly("LowMine_Increase", [] { return LowMine_Increase; })
        .ReadOnly("HighMine_Increase", [] { return HighMine_Increase; })
        .ReadOnly("Farm_Increase", [] { return Farm_Increase; })
        .ReadOnly("House_Increase", [] { return House_Increase; })
        .ReadOnly("Lab_Increase", [] { return Lab_Increase; })
        .ReadOnly("PowerPlant_Increase", [] { return PowerPlant_Increase; })
        .ReadOnly("MaintenanceHouseAndLab_Reduce", [] { return MaintenanceHouseAndLab_Reduce; })
        .ReadOnly("MaintenancePowerPlant_Reduce", [] { return MaintenancePowerPlant_Reduce; })
        .ReadOnly("RangePowerPlant_Increase", [] { return RangePowerPlant_Increase; })
        .Operation("Item", [this](int32_t type) { return Item(type); })
        .Operation("SetItem", [this](int32_t type, int32_t value) { SetItem(type, value); })
        .Operation("AfterSaveLoad_DifficultySet", [this] { AfterSaveLoad_DifficultySet(); })
        .Operation("AfterLoad_Init", [this] { AfterLoad_Init(); })
        // The press on the card at display position `entry`, as a tap would make it.
        .Operation("ResearchButtonClick",
                   [this](int32_t entry) {
                       if (entry >= 0 && static_cast<size_t>(entry) < productionResearch.size())
                           ResearchButtonClick(productionResearch[static_cast<size_t>(entry)]);
                   })
        .Operation("ResearchUISet", [this] { ResearchUISet(); })
        .Operation("Required_Research_Completed",
                   [this](int32_t entry) {
                       // A position outside the list answers false, the same as a card with unmet
                       // needs.
                       return entry >= 0 && static_cast<size_t>(entry) < productionResearch.size() &&
                              Required_Research_Completed(productionResearch[static_cast<size_t>(entry)]);
                   })
        .Operation("ResearchEffectToString", [](int32_t type) { return ResearchEffectToString(type); })
        .Operation("ResearchTextUISet", [this] { ResearchTextUISet(); })
        .Operation("LayoutProductionCards", [this] { LayoutProductionCards(); })
        .Operation("ScrollToEntry", [this](int32_t entry) { ScrollToEntry(entry); })
        .Operation("ProductionColumnsCheck", [this] { ProductionColumnsCheck(); })
        .Operation("FirearmColumnsCheck", [this] { FirearmColumnsCheck(); })
        .Operation("GunResearchPrice", [this](int32_t type) { return GunResearchPrice(type); })
        // The press on the firearm card at display position `entry`, as a tap would make it.
        .Operation("ResearchGunButtonClick",
                   [this](int32_t entry) {
                       if (entry >= 0 && static_cast<size_t>(entry) < firearmResearch.size())
                           ResearchGunButtonClick(firearmResearch[static_cast<size_t>(entry)]);
                   })
        .Operation("JustResearchGunParts",
                   [this](int32_t type, int32_t level) { JustResearchGunParts(type, level); })
        .Operation("GetFirearmResearchLevel", [this] { return GetFirearmResearchLevel(); })
        .Operation("GunResearch_AllCompleted", [this] { return GunResearch_AllCompleted(); })
        .Operation("GunResearchUISet", [this] { GunResearchUISet(); })
        .Operation("GunResearchTextUISet", [this] { GunResearchTextUISet(); })
        .Operation("NextUnlockLevel", [this](int32_t type) { return NextUnlockLevel(type); })
        .Operation("LayoutFirearmCards", [this] { LayoutFirearmCards(); });
}

// A hidden list waits for its columns until it shows (its rect is worked out through every parent,
// which each frame cost more than the rest of the page); a scroll to a card asks first.
void ResearchHelper::Update(float) {
    if (productionList && productionList->node().ActiveInHierarchy()) ProductionColumnsCheck();
    if (firearmList && firearmList->node().ActiveInHierarchy()) FirearmColumnsCheck();
}

// Compares the columns the present width would hold with those last laid out. A resize that keeps
// the number needs no new layout, since the cards are anchored to fractions of the width.
void ResearchHelper::ProductionColumnsCheck() {
    if (productionList && ColumnsFor(productionList->node().ScreenRect().w) != productionColumns)
        LayoutProductionCards();
}

void ResearchHelper::FirearmColumnsCheck() {
    if (firearmList && ColumnsFor(firearmList->node().ScreenRect().w) != firearmColumns) LayoutFirearmCards();
}

// The last card in a row has no gap after it, so one gap is added to the usable width before
// dividing by card plus gap. Two columns need 2 x 560 + 12 + 32 = 1164: (1164 - 32 + 12) / 572 is
// exactly 2, while 1163 still gives 1. A page too narrow for one card yields 1.
int ResearchHelper::ColumnsFor(float width) {
    const float usable = width - 2.0f * kListPadding + kCardGap;
    return std::max(1, static_cast<int>(usable / (kMinCardWidth + kCardGap)));
}

// Does nothing until Bind has set both pointers. Storing the returned number is what keeps
// ProductionColumnsCheck from laying out again on the next frame.
void ResearchHelper::LayoutProductionCards() {
    if (!productionList || !productionContent) return;
    productionColumns = LayoutCards(*productionList, *productionContent, productionResearch, kCardHeight);
}

// The same layout with the taller card: ten cards in two columns need 32 + 5 x 168 + 4 x 12 = 920.
void ResearchHelper::LayoutFirearmCards() {
    if (!firearmList || !firearmContent) return;
    firearmColumns = LayoutCards(*firearmList, *firearmContent, firearmResearch, kFirearmCardHeight);
}

void ResearchHelper::ScrollToEntry(int entry) {
    if (!productionList || entry < 0 || static_cast<size_t>(entry) >= productionResearch.size()) return;
    // A hidden page may still have the columns of an older width, so the layout is brought up to
    // date before any card position is read.
    ProductionColumnsCheck();
    const engine::Rect list = productionList->node().ScreenRect();
    const engine::Rect content = productionContent->ScreenRect();
    // How much taller the content is than the view. When everything fits this is 0, and the
    // division below must not be reached.
    const float range = std::max(0.0f, content.h - list.h);
    if (!(range > 0.0f)) return;
    // Card and content move together as the list scrolls, so their difference is the card's place
    // within the content. Taking off one gap leaves a little room above the card.
    const float top =
        productionResearch[static_cast<size_t>(entry)].card->ScreenRect().y - content.y - kCardGap;
    productionList->StopMovement();
    // Turns the distance into the list's 0 to 1 position. With content 2540 high and a view of
    // 1740 the range is 800, and a card at 576 gives (576 - 12) / 800 = 0.705. Cards near the end
    // can come out above 1.
    productionList->SetVerticalPosition(top / range);
}

// Both arrays are zeroed first, so an item the load does not fill reads 0 and not the price of the
// previous difficulty. The card texts are not rewritten here; AfterLoad_Init does that, so the
// prices have to be loaded before it for the cards to show them.
void ResearchHelper::AfterSaveLoad_DifficultySet() {
    prices = {};
    prices_gun = {};
    XmlHelper::Instance().LoadXml_ResearchPrice(prices, prices_gun);
}

// The order matters: list lengths first, because the loop over the cards indexes researchCompleted
// without a check, then the counters, then the buttons and texts that read the lists.
void ResearchHelper::AfterLoad_Init() {
    if (researchCompleted.empty()) {
        researchCompleted.assign(NumberOfResearch, false);
        for (int t = 0; t < NumberOfResearchType; ++t) SetItem(t, 0);
    } else if (researchCompleted.size() != static_cast<size_t>(NumberOfResearch)) {
        // A save from another build may hold more or fewer items: keep those it has, the rest unbought.
        researchCompleted.resize(NumberOfResearch, false);
    }
    // Any other length, the empty list of a new company included, puts every firearm kind at level
    // 0; unlike the production items, no part of the old list is kept.
    if (gunResearchLevel.size() != static_cast<size_t>(NumberOfGunResearch))
        gunResearchLevel.assign(NumberOfGunResearch, 0);
    // The cards come in ascending item order, so the highest bought level of a type is written
    // last: with items 0 and 1 bought, type 0 ends at 2.
    for (const ResearchEntity& e : productionResearch)
        if (researchCompleted[static_cast<size_t>(e.researchNum)]) SetItem(e.research_Type, e.level);
    ResearchUISet();
    GunResearchTextUISet();
}

// Whether the button is open is tested here as well, because the console operation calls this
// method without going through the button.
void ResearchHelper::ResearchButtonClick(ResearchEntity& entry) {
    PlayerHelper& ledger = PlayerHelper::Instance();
    const int32_t price = prices[static_cast<size_t>(entry.researchNum)];
    if (researchCompleted.size() != static_cast<size_t>(NumberOfResearch)) return;
    // Written as "not at least the price", so a points value that is not a number also refuses the
    // purchase. Exactly the price is enough: 500 points buy an item at 500 and leave 0.
    if (!(ledger.Research() >= static_cast<float>(price)) || !entry.button || !entry.button->interactable)
        return;
    ledger.SetResearch(std::max(0.0f, ledger.Research() - static_cast<float>(price)));
    ledger.ResourceUIDisplay();
    // The counter takes the item's level and is not raised by one; the two agree because each
    // level needs the one below it bought first.
    SetItem(entry.research_Type, entry.level);
    // Must come before ResearchUISet, which reads this list to close the bought card and open
    // those that waited for it.
    researchCompleted[static_cast<size_t>(entry.researchNum)] = true;
    ResearchUISet();
    // The plants' boost and range and the house supply are computed ahead by the production cycle;
    // the other counters are read afresh at the next tick.
    if (entry.research_Type == 5 || entry.research_Type == 8)
        ProductionManager::Instance().MultiplyCheck();
    else if (entry.research_Type == 3)
        ProductionManager::Instance().ConsumePopCheck();
    BuildHelper::Instance().BuildingResourceUISet();
}

// An item with no needs passes at once. A need outside the list counts as unmet, so while
// researchCompleted is empty only items without needs pass.
bool ResearchHelper::Required_Research_Completed(const ResearchEntity& entry) const {
    for (int32_t n : entry.required_research)
        if (n < 0 || static_cast<size_t>(n) >= researchCompleted.size() ||
            !researchCompleted[static_cast<size_t>(n)])
            return false;
    return true;
}

void ResearchHelper::ResearchUISet() {
    for (ResearchEntity& e : productionResearch) {
        const size_t n = static_cast<size_t>(e.researchNum);
        const bool bought = n < researchCompleted.size() && researchCompleted[n];
        // A card is closed when it is bought or when a need is still unmet. Research points play
        // no part, so an open card can still refuse a press.
        if (e.button) e.button->interactable = !bought && Required_Research_Completed(e);
    }
    ResearchTextUISet();
}

// Fractions become whole percent figures, 0.2 giving "20", while types 3 and 8 count whole units
// and show "1". No percent sign is added here.
std::string ResearchHelper::ResearchEffectToString(int type) {
    switch (type) {
        case 0:
            return engine::FormatFixed(LowMine_Increase * 100.0f, 0);
        case 1:
            return engine::FormatFixed(HighMine_Increase * 100.0f, 0);
        case 2:
            return engine::FormatFixed(Farm_Increase * 100.0f, 0);
        case 3:
            return std::to_string(House_Increase);
        case 4:
            return engine::FormatFixed(Lab_Increase * 100.0f, 0);
        case 5:
            return engine::FormatFixed(PowerPlant_Increase * 100.0f, 0);
        case 6:
            return engine::FormatFixed(MaintenanceHouseAndLab_Reduce * 100.0f, 0);
        case 7:
            return engine::FormatFixed(MaintenancePowerPlant_Reduce * 100.0f, 0);
        case 8:
            return std::to_string(RangePowerPlant_Increase);
        default:
            return "0";
    }
}

std::string ResearchHelper::ResearchText(const ResearchEntity& entry) const {
    const TextHelper& text = TextHelper::Instance();
    const int n = entry.researchNum;
    const std::string& name = EntryOf(text.String_ResearchName, n);
    // Counted in characters, not bytes: a name of seven characters at three bytes each has length
    // 7 and stays on one line, where its 21 bytes would have passed the limit.
    const bool isLong = engine::utf8::Length(name) >= kLongName;
    const int32_t price = prices[static_cast<size_t>(n)];
    const bool bought =
        static_cast<size_t>(n) < researchCompleted.size() && researchCompleted[static_cast<size_t>(n)];

    std::string s = "\n   ";
    if (bought) {
        s += "<size=95%>" + name + "</size>   ";
        if (isLong) s += "\n    ";
        s += "<#F5FF78>" + EntryOf(text.String_Content, 3) + "</color>";
    } else {
        s += "<#78FFF7>" + name;
        // From 1000 on, the price gets one space less before it and a smaller size, which makes up
        // for the extra digit.
        s += price < 1000 ? "</color>  " : "</color> ";
        if (isLong) s += "\n    ";
        // An item priced 0 shows neither price nor icon.
        if (price > 0) {
            s += price < 1000 ? "<size=87%>" : "<size=82%>";
            s += engine::FormatMaxDecimals(price, 2) + " <sprite index=" + std::to_string(kResearchIcon) +
                 "> " + "</size>";
        }
    }
    // A copy, because the placeholder is replaced in it and the language list must keep its own.
    // Only the first @ is filled in; a text without one is shown as it stands.
    std::string content = EntryOf(text.String_ResearchContent, entry.research_Type);
    if (const size_t at = content.find('@'); at != std::string::npos)
        content.replace(at, 1, ResearchEffectToString(entry.research_Type));
    s += "\n   <size=85%>" + content + "</size>";
    return s;
}

void ResearchHelper::ResearchTextUISet() {
    for (const ResearchEntity& e : productionResearch)
        if (e.text) e.text->SetText(ResearchText(e));
}

int32_t ResearchHelper::GunResearchPrice(int type) const {
    if (type < 0 || type >= NumberOfGunResearch) return 0;
    const int64_t level =
        static_cast<size_t>(type) < gunResearchLevel.size() ? gunResearchLevel[static_cast<size_t>(type)] : 0;
    // Worked out in 64 bits, because granted levels can reach 1000: a base of 3,000,000 at level
    // 1000 gives 3,003,000,000, which is cut to 2,147,483,647. A base of 100 at level 4 costs 500.
    const int64_t price = int64_t{prices_gun[static_cast<size_t>(type)]} * (level + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

void ResearchHelper::ResearchGunButtonClick(ResearchEntity_Gun& entry) {
    const int t = entry.research_Type;
    if (t < 0 || t >= NumberOfGunResearch ||
        gunResearchLevel.size() != static_cast<size_t>(NumberOfGunResearch))
        return;
    PlayerHelper& ledger = PlayerHelper::Instance();
    // Taken before the level goes up, since the price follows the level.
    const float cost = static_cast<float>(GunResearchPrice(t));
    // At level 9 a press can still buy level 10; from 10 on it is refused, whatever the points.
    if (!(ledger.Research() >= cost) || gunResearchLevel[static_cast<size_t>(t)] >= maxGunLevel) return;
    ledger.SetResearch(std::max(0.0f, ledger.Research() - cost));
    ledger.ResourceUIDisplay();
    // The refreshes come after this step so that they work with the new level.
    gunResearchLevel[static_cast<size_t>(t)] += 1;
    GunResearchTextUISet();
    // A chosen part of this type may meet its requirement now: its warning goes at once.
    MakingHelper& making = MakingHelper::Instance();
    // The test keeps the utility kinds from indexing PartsDetailList. Rows without a value
    // changer, or with its value at or below startPoint, are passed over.
    if (t < MakingHelper::NumberOfPartsType)
        for (auto& row : *making.PartsDetailList[static_cast<size_t>(t)])
            if (row->value_changer && row->value_changer->Value() > row->startPoint) row->SetWarning();
    making.GetGunInfo();
    JournalHelper::Instance().PlayerInfoRefresh(false);
}

void ResearchHelper::JustResearchGunParts(int research_Type, int32_t level) {
    if (research_Type < 0 || research_Type >= NumberOfGunResearch ||
        gunResearchLevel.size() != static_cast<size_t>(NumberOfGunResearch))
        return;
    int32_t& l = gunResearchLevel[static_cast<size_t>(research_Type)];
    // Added in 64 bits so that the sum cannot overflow before it is clamped: level 998 plus 5 ends
    // at 1000, and level 2 with a grant of -5 ends at 0.
    l = static_cast<int32_t>(std::clamp<int64_t>(int64_t{l} + level, 0, maxSavedGunLevel));
    GunResearchTextUISet();
    MakingHelper::Instance().GetGunInfo();
    JournalHelper::Instance().PlayerInfoRefresh(false);
}

// With levels 3 and 2 in two part kinds and 5 in kind 8, the sum is 5. An empty list gives 0.
int32_t ResearchHelper::GetFirearmResearchLevel() const {
    int32_t sum = 0;
    // Kinds 0..7, the part types; the two utility kinds at the end do not count.
    for (size_t k = 0; k < gunResearchLevel.size() && k < static_cast<size_t>(NumberOfGunResearch - 2); ++k)
        sum += gunResearchLevel[k];
    return sum;
}

bool ResearchHelper::GunResearch_AllCompleted() const {
    // Needed because all_of is true for an empty list, which would report a company without any
    // research as finished.
    if (gunResearchLevel.size() != static_cast<size_t>(NumberOfGunResearch)) return false;
    return std::all_of(gunResearchLevel.begin(), gunResearchLevel.end(),
                       [](int32_t l) { return l >= maxGunLevel; });
}

// This class does not open or close the firearm buttons, so refreshing the page means rewriting
// its texts; the press itself checks points and level.
void ResearchHelper::GunResearchUISet() {
    GunResearchTextUISet();
}

int32_t ResearchHelper::NextUnlockLevel(int type) const {
    if (type < 0 || type >= MakingHelper::NumberOfPartsType) return -1;
    const MakingHelper& making = MakingHelper::Instance();
    const int32_t have =
        static_cast<size_t>(type) < gunResearchLevel.size() ? gunResearchLevel[static_cast<size_t>(type)] : 0;
    int32_t next = -1;
    const int32_t first = MakingHelper::PartsStartLength[type][0],
                  count = MakingHelper::PartsStartLength[type][1];
    // Goes through all parts of the type, as their needs may come in any order. At level 3, with
    // parts needing 0, 7 and 5, next becomes 7 and then 5.
    for (int32_t r = first; r < first + count; ++r) {
        const int32_t need = making.partsRequried[static_cast<size_t>(r)][1];
        // The first comparison is strict because a part needing exactly the present level is
        // already unlocked. A next below 0 means none has been found yet.
        if (need > have && (next < 0 || need < next)) next = need;
    }
    return next;
}

// Expects a kind from 0 to 9, as Bind sets it, since prices_gun is indexed without a check.
std::string ResearchHelper::GunResearchText(const ResearchEntity_Gun& entry) const {
    const TextHelper& text = TextHelper::Instance();
    const int t = entry.research_Type;
    const int32_t level =
        static_cast<size_t>(t) < gunResearchLevel.size() ? gunResearchLevel[static_cast<size_t>(t)] : 0;
    std::string s = "<#78FFF7><size=105%>" + EntryOf(text.String_GunResearch, t) + " Lv";
    // The 9 is maxGunLevel - 1 and has to move with it. Level 10 and granted levels above it end
    // here, without a price or description.
    if (level > 9) {
        s += "MAX</size></color>\n<#F5FF78>" + EntryOf(text.String_Content, 3) + "</color>";
        return s;
    }
    // Shows the level a press would buy, not the one held: at level 4 the heading says Lv5, in
    // step with the price of five times the base.
    s += std::to_string(level + 1) + "</size></color>\n";
    if (prices_gun[static_cast<size_t>(t)] > 0)
        s += EntryOf(text.String_Content, 1) + ": " + engine::FormatMaxDecimals(GunResearchPrice(t), 2) +
             " <sprite index=" + std::to_string(kResearchIcon) + "> \n";
    s += EntryOf(text.String_Content, 2) + "\n";
    std::string content = EntryOf(text.String_GunResearchContent, t);
    // What replaces the @ depends on the kind: the next level that unlocks a part for a part type,
    // the fixed effect of one level for a utility kind.
    const std::string value = t >= MakingHelper::NumberOfPartsType
                                  ? engine::FormatPercent(gunReserach_UtilEffect, 0)
                                  : std::to_string(NextUnlockLevel(t));
    if (const size_t at = content.find('@'); at != std::string::npos) content.replace(at, 1, value);
    s += content;
    return s;
}

// Can run while gunResearchLevel is still empty; the cards then show their kinds as standing at
// level 0.
void ResearchHelper::GunResearchTextUISet() {
    for (const ResearchEntity_Gun& e : firearmResearch)
        if (e.text) e.text->SetText(GunResearchText(e));
}

}  // namespace gunworks
