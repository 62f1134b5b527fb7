/*
 * Rates, lists, sorts and reprices the goods on the market, and lays out the panel that shows
 * them. Each record in goodsInfos is tied to its list entry by a lasting identity, index, and not
 * by position, so sorting moves only the entry nodes while the records keep their order. Ratings
 * are worked out afresh from the gun's stats, the current order's focus and the mine counts
 * whenever an entry is refreshed or the list is sorted. Bind must run before Start and before
 * goods are created, since it finds the widgets that those steps use. A press on an entry sets
 * currentSelectedGoods, which the price controls then change through PriceCheck.
 */
#include "game/market/GoodsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextInput.h"
#include "game/buildings/BuildHelper.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/market/MarketManager.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

namespace {

// The later paths are built from the earlier ones when the program starts, in the order they stand
// here, so a path has to stay below the one it extends.
const std::string kMarketPanel = "/InGameCanvas/Body/BottomPanel/MarketPanel";
const std::string kGoodsView = kMarketPanel + "/Goods";
const std::string kGoodsList = kGoodsView + "/List";
const std::string kDetail = kMarketPanel + "/GoodsDetail";

// The player's own entries stand out in yellow.
constexpr engine::Color kPlayerTint{1.0f, 1.0f, 0.31f, 1.0f};
constexpr engine::Color kRivalTint{1.0f, 1.0f, 1.0f, 1.0f};
// Overall values below the clients' minimum are shown in red.
constexpr int32_t kClientMinimum = 500;
// The list's content height with no entries.
constexpr float kEmptyContentHeight = 65.0f;

// The detail's height: its stat lines and the price row under them; a rival's goods show no price row.
constexpr float kDetailHeight = 288.0f;
constexpr float kDetailHeightNoPrices = 196.0f;
// Below this the order view takes the narrower margins to keep room for the calling button.
constexpr float kOrderViewMinimum = 100.0f;
constexpr float kShortGap = 8.0f;
constexpr float kShortMargin = 16.0f;
// The gap between the price row's controls, the row's inset in the detail, the stat lines' side margin
// and, on a narrow detail without the price row, the room they leave for the close button.
constexpr float kCellGap = 4.0f;
constexpr float kPriceRowInset = 8.0f;
constexpr float kTextSide = 20.0f;
constexpr float kCloseColumn = 104.0f;

// Stretches `node` over its parent, edges at `r` (relative to the parent's `parent` size).
void Place(engine::Node& node, const engine::Rect& r, engine::Vec2 parent) {
    // Both offsets hold the insets with their sign turned. In a parent 400 wide, a rect at x 10
    // with width 380 gives offsetMin.x = -10 and offsetMax.x = -(400 - 10 - 380) = -10. As the
    // anchors span the whole parent, the insets stay fixed if the parent is resized before the
    // next layout.
    engine::RectTransform& t = node.rect;
    t.anchorMin = {0.0f, 0.0f};
    t.anchorMax = {1.0f, 1.0f};
    t.maxSize = {};
    t.offsetMin = {-r.x, -r.y};
    t.offsetMax = {-(parent.x - r.x - r.w), -(parent.y - r.y - r.h)};
}

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(int32_t a, int32_t b) {
    // Compared without subtracting, so two values far apart cannot overflow and turn the order
    // round.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The entries of the view as the console lists them, in view order now.
class EntitiesBinding final : public engine::Binding {
  public:
    explicit EntitiesBinding(const GoodsManager* goods) : goods_(goods) {}
    std::string TypeName() const override { return "goods entry list"; }
    std::optional<size_t> Count() const override { return goods_->Entities().size(); }
    engine::BindingPtr Index(int64_t i) const override {
        const size_t n = goods_->Entities().size();
        if (i < 0 || static_cast<uint64_t>(i) >= n)
            throw engine::ConsoleError("an entry from 0 to " + std::to_string(static_cast<int64_t>(n) - 1),
                                       std::to_string(i));
        // The binding keeps the position and not the entry: each read looks the list up again, so
        // after a sort it gives whichever entry now stands there, and null once the list has
        // become too short.
        const GoodsManager* goods = goods_;
        const size_t at = static_cast<size_t>(i);
        return engine::console_detail::Bind<GoodsEntity>([goods, at]() -> GoodsEntity* {
            const auto entries = goods->Entities();
            return at < entries.size() ? entries[at] : nullptr;
        });
    }

  private:
    const GoodsManager* goods_;
};

}  // namespace

// ---- Ratings ----

int32_t GoodsManager::QualityOf(const GunStats& g, const GunStats& base, int32_t focus) {
    // Each compared stat adds StandardQuality plus its gain over the base design in percent, with
    // the sign turned for stats where lower is better. A stat 10 percent better than its base adds
    // 10 points, or 30 when it is the focus; a focus that matches no stat leaves all weights at 1.
    // The base stats divide, so they must not be 0.
    float sum = 0.0f;
    for (int i = 0; i < MakingHelper::NumberOfPartsDetail; ++i) {
        const float d = MakingHelper::LowerIsBetter(i) ? base[i] - g[i] : g[i] - base[i];
        const float w = i == focus ? 3.0f : 1.0f;
        sum += static_cast<float>(StandardQuality) + (w * d) * (100.0f / base[i]);
    }
    // Rounded once at the end, so fractions of single stats add up instead of being lost one by
    // one.
    return engine::RoundHalfEven(sum);
}

int32_t GoodsManager::OverallOf(int32_t quality, int32_t price, int32_t affordable) {
    // The price factor has a gentle slope up to the affordable price and a steep one above it.
    // With 40 affordable and quality 600, a price of 20 gives 1.1 and 660, 40 gives 1 and 600, and
    // 44 gives 0.5 and 300. The affordable price divides, so it must be above 0, which
    // AffordablePriceOf ensures by returning 1 to 999.
    const float a = static_cast<float>(affordable);
    const float p = static_cast<float>(price);
    // 1 at the fair price, 0 at 1.2 times it, up to 1.2 toward a price of 0.
    const float f = a < p ? 6.0f + (-5.0f / a) * p : 1.2f + (-1.0f / (5.0f * a)) * p;
    const int32_t v = engine::RoundHalfEven(f * static_cast<float>(quality));
    // From 1.2 times the affordable price upward the factor is 0 or negative; the result is held
    // at 1, so an overpriced run still has a positive rating.
    return v < 1 ? 1 : v;
}

int32_t GoodsManager::AffordablePriceOf(const std::vector<std::array<int32_t, 2>>& rivalMines,
                                        int32_t numberOfRivals, int32_t playerCopperMines,
                                        int32_t playerIronMines) {
    // Summed in 64 bits, so large mine counts cannot overflow before the result is limited to the
    // price range.
    int64_t s = 0;
    for (const auto& mines : rivalMines) s += int64_t{mines[0]} + mines[1];
    return AffordablePriceOf(s, static_cast<int64_t>(rivalMines.size()), numberOfRivals, playerCopperMines,
                             playerIronMines);
}

int32_t GoodsManager::AffordablePriceOf(int64_t rivalMineSum, int64_t rivalRecords, int32_t numberOfRivals,
                                        int32_t playerCopperMines, int32_t playerIronMines) {
    // Both divisions drop the remainder. Two rival records with 6 mines in all and a player with 4
    // give s = 6 + 2 = 8 and a = 8 / 5 = 1, so the price is 40 + 5 = 45 when numberOfRivals is 2,
    // or 35 otherwise. The 1 added to the divisor also keeps it above 0 when there are no rival
    // records.
    const int64_t s = rivalMineSum + (int64_t{playerCopperMines} + playerIronMines) / 2;
    const int64_t r = rivalRecords;
    const int64_t a = s / (2 * r + 1);
    const int64_t price = (numberOfRivals == 2 ? 40 : 30) + 5 * a;
    if (price >= 1000) return 999;
    if (price <= 1) return 1;
    return static_cast<int32_t>(price);
}

int32_t GoodsManager::GetQuality(const GunStats& gunInfo) const {
    // The focus belongs to the market's current order, so the same gun can rate differently once
    // the order changes, and the texts shown stay at the old rating until they are refreshed.
    return QualityOf(gunInfo, MakingHelper::totalGunInfo_Base,
                     MarketManager::Instance().currentOrder.currentFocus);
}

int32_t GoodsManager::GetOverall(int32_t quality, int32_t price) const {
    return OverallOf(quality, price, GetAffordablePrice());
}

int32_t GoodsManager::GetAffordablePrice() const {
    // Every rival record's copper and iron mines count, with half the player's.
    const RivalHelper& rivals = RivalHelper::Instance();
    // The number of records and NumberOfRiveals are passed separately: the first sets the divisor
    // of the average, the second only chooses the starting price.
    int64_t mines = 0;
    for (const RivalPtr& r : rivals.rivals) mines += int64_t{r->OwnedBuilding[0]} + r->OwnedBuilding[1];
    const auto& owned = BuildHelper::Instance().OwnedNumberOfBuilding;
    return AffordablePriceOf(mines, static_cast<int64_t>(rivals.rivals.size()), rivals.NumberOfRiveals,
                             owned[2], owned[3]);
}

int32_t GoodsQuality(const GoodsInfo& goods) {
    return GoodsManager::Instance().GetQuality(goods.gunInfo);
}

int32_t GoodsOverall(const GoodsInfo& goods) {
    const GoodsManager& m = GoodsManager::Instance();
    return m.GetOverall(m.GetQuality(goods.gunInfo), goods.price);
}

// ---- Comparers ----

int GoodsManager::SubComparer_Overall(const Rated& x, const Rated& y) {
    // The arguments are swapped to put the higher overall value first; the quality and quantity
    // comparers do the same.
    return Compare(y.overall, x.overall);
}

int GoodsManager::Comparer_Corporation(const Rated& x, const Rated& y, int32_t player) {
    // The player's goods come first, then the rivals' by ascending owner number, and goods of one
    // owner by overall value. There is no direction argument, so this order stays the same when a
    // column is reversed.
    const bool xMine = x.goods->owner == player, yMine = y.goods->owner == player;
    if (xMine != yMine) return xMine ? -1 : 1;
    if (!xMine && x.goods->owner != y.goods->owner) return Compare(x.goods->owner, y.goods->owner);
    return SubComparer_Overall(x, y);
}

int GoodsManager::Comparer_Price(const Rated& x, const Rated& y, int r, int32_t player) {
    // Cheapest first with r = 1 and dearest first with r = -1. Equal prices fall back to the owner
    // order, which r does not turn.
    if (const int c = Compare(x.goods->price, y.goods->price)) return c * r;
    return Comparer_Corporation(x, y, player);
}

int GoodsManager::Comparer_Quality(const Rated& x, const Rated& y, int r, int32_t player) {
    // Best first with r = 1. The same r is handed on to the price comparison, so among equal
    // qualities the cheaper goods lead in the normal direction and the dearer ones in the reversed
    // direction.
    if (const int c = Compare(y.quality, x.quality)) return c * r;
    return Comparer_Price(x, y, r, player);
}

int GoodsManager::Comparer_Overall(const Rated& x, const Rated& y, int r, int32_t player) {
    // Ties run on through quality, price and owner in turn, each step being reached only when the
    // one before it is equal.
    if (const int c = Compare(y.overall, x.overall)) return c * r;
    return Comparer_Quality(x, y, r, player);
}

int GoodsManager::Comparer_Quantity(const Rated& x, const Rated& y, int r, int32_t player) {
    if (const int c = Compare(y.goods->quantity, x.goods->quantity)) return c * r;
    return Comparer_Quality(x, y, r, player);
}

void GoodsManager::SortRated(std::vector<Rated>& rated, int sort, int r, int32_t player) {
    auto by = [&](auto comparer) {
        // The sort is stable, so goods equal in every comparison keep the order they have in
        // goodsInfos, and repeated sorts do not shuffle them.
        std::stable_sort(rated.begin(), rated.end(),
                         [&](const Rated& x, const Rated& y) { return comparer(x, y) < 0; });
    };
    // The numbers are the column positions that Bind gives the headers. Column 0 ignores r, and an
    // unknown column leaves the order as it was.
    switch (sort) {
        case 0:
            by([&](const Rated& x, const Rated& y) { return Comparer_Corporation(x, y, player); });
            break;
        case 1:
            by([&](const Rated& x, const Rated& y) { return Comparer_Price(x, y, r, player); });
            break;
        case 2:
            by([&](const Rated& x, const Rated& y) { return Comparer_Quality(x, y, r, player); });
            break;
        case 3:
            by([&](const Rated& x, const Rated& y) { return Comparer_Overall(x, y, r, player); });
            break;
        case 4:
            by([&](const Rated& x, const Rated& y) { return Comparer_Quantity(x, y, r, player); });
            break;
        default:
            break;
    }
}

std::vector<GoodsManager::Rated> GoodsManager::RateAll() const {
    std::vector<Rated> rated;
    rated.reserve(goodsInfos.size());
    // The affordable price is the same for all goods at a given moment, so it is worked out once
    // here instead of walking the rivals again for each record.
    const int32_t affordable = GetAffordablePrice();
    for (const GoodsPtr& g : goodsInfos) {
        const int32_t q = GetQuality(g->gunInfo);
        // Rated holds a plain pointer to the record, so the result must be used before records are
        // removed from goodsInfos.
        rated.push_back({g.get(), q, OverallOf(q, g->price, affordable)});
    }
    return rated;
}

// ---- Binding and start ----

void GoodsManager::Bind(engine::Binder& b) {
    goodsList = &b.Need<engine::ScrollView>(kGoodsList);
    goodsContent = goodsList->Content();
    marketPanel_ = &b.Need<engine::Node>(kMarketPanel);
    orderBox_ = &b.Need<engine::Node>(kMarketPanel + "/Content");
    goodsView_ = &b.Need<engine::Node>(kGoodsView);
    detailPanel = &b.Need<engine::Node>(kDetail);
    detailText = &b.Need<engine::Label>(kDetail + "/Text");
    b.Wire(kDetail + "/CloseButton", [this] { DetailUI_Reset(); });
    priceSetOBJ = &b.Need<engine::Node>(kDetail + "/PriceSet");
    priceInput = &b.Need<engine::TextInput>(kDetail + "/PriceSet/PriceInput");
    fairPrice_ = &b.Need<engine::Node>(kDetail + "/PriceSet/FairPrice");
    // The steps and the typed price, in row order, as the layout places them.
    priceCells_.clear();
    priceCellX_.clear();
    priceCellWidth_.clear();
    for (const auto& c : priceSetOBJ->Children()) {
        // The fair-price button is left out because LayoutDetail places it on its own and does not
        // shrink it with the row.
        if (c.get() == fairPrice_) continue;
        priceCells_.push_back(c.get());
        // Positions and widths are saved before LayoutDetail changes them. They are the measure
        // for each later layout, so repeated resizing does not shrink the row further and a wide
        // panel gets its first placing back.
        priceCellX_.push_back(c->rect.anchoredPosition.x);
        priceCellWidth_.push_back(c->rect.size.x);
    }
    // No panel has a negative size, so this makes the next LayoutPanel on a visible panel do its
    // work even if the size is the same as before.
    laidOutPanel_ = {-1.0f, -1.0f};
    priceInput->contentType = engine::TextInput::ContentType::Integer;
    // The field shows the current price; what the player types replaces it.
    priceInput->selectAllOnFocus = true;
    priceInput->onEndEdit.AddListener([this](const std::string&) { PriceInputEnd(); });

    // The five column headers in sibling order; each sorts by its column.
    const std::vector<engine::Node*> headers = b.Children(kGoodsView + "/Header", "sort-column");
    if (headers.size() != static_cast<size_t>(NumberOfColumns))
        throw engine::BindError("GoodsManager: the goods list needs " + std::to_string(NumberOfColumns) +
                                " headers tagged sort-column, found " + std::to_string(headers.size()));
    for (int i = 0; i < NumberOfColumns; ++i)
        b.Wire(headers[static_cast<size_t>(i)]->Path(), [this, i] { GoodsInfoOrderChange(i); });
    // The price buttons carry their step in their name after "Step" (StepMinus10 ... StepPlus10);
    // the fair-price button is step 0.
    for (engine::Node* button : b.Children(kDetail + "/PriceSet", "price-step")) {
        const std::string& name = button->name;
        // Names that do not begin with StepPlus count as negative: StepMinus10 becomes "-" and
        // "10", so -10, while StepPlus10 gives 10. A name without digits yields no step and is
        // refused below.
        const std::string sign = name.rfind("StepPlus", 0) == 0 ? "" : "-";
        const size_t digits = name.find_first_of("0123456789");
        const auto step =
            digits == std::string::npos ? std::nullopt : engine::ParseInt(sign + name.substr(digits));
        if (!step)
            throw engine::BindError("GoodsManager: price button " + button->Path() +
                                    " needs its step in its name (StepPlus10, StepMinus1)");
        b.Wire(button->Path(), [this, s = *step] { PriceSubSet(s); });
    }
    b.Wire(kDetail + "/PriceSet/FairPrice", [this] { PriceSubSet(0); });

    b.AddBinding("goodsEntities", [this] { return std::make_unique<EntitiesBinding>(this); });
    b.Console()
        .Field("goodsInfos", goodsInfos)
        .Field("stackIndex", stackIndex)
        .Field("currentSelectedGoods", currentSelectedGoods)
        .ReadOnly("hasSelection", [this] { return currentSelectedGoods != nullptr; })
        .Field("currentSort", currentSort)
        .Field("sortReversing", sortReversing)
        .Field("goodsList", goodsList)
        .Field("goodsContent", goodsContent)
        .Field("detailPanel", detailPanel)
        .Field("detailText", detailText)
        .Field("priceSetOBJ", priceSetOBJ)
        .Field("priceInput", priceInput)
        .ReadOnly("StandardQuality", [] { return StandardQuality; })
        .ReadOnly("contentHeight", [this] { return goodsContent->rect.size.y; })
        .ReadOnly("PanelTwoColumns", [this] { return marketPanel_->ScreenRect().w >= TwoColumnWidth; })
        .Operation("LayoutPanel", [this] { LayoutPanel(); })
        // How far the list is scrolled: 0 at the top, 1 at the bottom.
        .ReadOnly("goodsScroll", [this] { return goodsList->VerticalPosition(); })
        .Operation("GetQuality",
                   [this](float d, float f, float r, float a, float rc, float s, float h, float m, float rl,
                          float w) {
                       // The console gives ten stats; the two after them are passed as 0.
                       return GetQuality({d, f, r, a, rc, s, h, m, rl, w, 0.0f, 0.0f});
                   })
        .Operation("GetOverall", [this](int32_t q, int32_t p) { return GetOverall(q, p); })
        .Operation("GetAffordablePrice", [this] { return GetAffordablePrice(); })
        // A run of the current design, as the manufacture would put it on the market.
        .Operation("CreateGoods",
                   [this](int32_t price, int32_t quantity, int32_t owner) {
                       CreateGoods(MakingHelper::Instance().totalGunInfo, price, quantity, owner, false, -1);
                   })
        .Operation("Init_GoodsCreate", [this] { Init_GoodsCreate(); })
        .Operation("DestroyAllGoods", [this] { DestroyAllGoods(); })
        .Operation("AllGoodsRefresh", [this] { AllGoodsRefresh(); })
        .Operation("AllGoodsRefresh_AfterPurchase", [this] { AllGoodsRefresh_AfterPurchase(); })
        .Operation("GetIndex", [this](int32_t index) { return GetIndex(index); })
        // Records by their position in goodsInfos; -1 or a position past the end is none.
        .Operation("RefreshGoodsText",
                   [this](int32_t position, bool canRemove) {
                       return RefreshGoodsText(Record(position), canRemove) != nullptr;
                   })
        // The view position of the entry showing record `goodsIndex`, -1 for none.
        .Operation("GetEntity",
                   [this](int32_t goodsIndex) {
                       const auto entries = Entities();
                       const auto it = std::find(entries.begin(), entries.end(), GetEntity(goodsIndex));
                       return it == entries.end() ? int32_t{-1} : static_cast<int32_t>(it - entries.begin());
                   })
        .Operation("RemoveSaveGoodsInfo",
                   [this](int32_t position) {
                       if (GoodsPtr g = Record(position)) RemoveSaveGoodsInfo(GetEntity(g->index), g);
                   })
        .Operation("ResultShow",
                   [this](int32_t position) {
                       const GoodsPtr g = Record(position);
                       return g ? ResultShow(g->gunInfo) : std::string();
                   })
        // The press on the entry at view position `entry`, as a tap would make it.
        .Operation("GoodsButton_Click",
                   [this](int32_t entry) {
                       const auto entries = Entities();
                       GoodsButton_Click(entry >= 0 && static_cast<size_t>(entry) < entries.size()
                                             ? &entries[static_cast<size_t>(entry)]->node()
                                             : nullptr);
                   })
        .Operation("DetailUI_Reset", [this] { DetailUI_Reset(); })
        .Operation("PriceInputEnd", [this] { PriceInputEnd(); })
        .Operation("PriceSubSet", [this](int32_t num) { PriceSubSet(num); })
        .Operation("PriceChange_AIGoods",
                   [this](int32_t price, int32_t position) { PriceChange_AIGoods(price, Record(position)); })
        .Operation("ContentReset", [this] { ContentReset(); })
        .Operation("GoodsInfoOrderChange", [this](int32_t sort) { GoodsInfoOrderChange(sort); });
}

GoodsManager::PanelLayout GoodsManager::LayoutOf(engine::Vec2 panel, float detailHeight) {
    PanelLayout l;
    // The wide form puts the order view and the goods list side by side, with the detail over the
    // left column so that the list stays in sight. The narrow form stacks them and lets the detail
    // reach down over the list. Sizes are kept from falling below 0, so a tiny panel gives empty
    // areas and not inverted ones.
    const float width = std::max(panel.x - 2.0f * PanelMargin, 0.0f);
    const float below = panel.y - PanelTop;
    if (panel.x >= TwoColumnWidth) {
        l.twoColumns = true;
        const float column = (width - PanelGap) * 0.5f;
        const float height = std::max(below - PanelMargin, 0.0f);
        l.orderView = {PanelMargin, PanelTop, column, height};
        l.goods = {PanelMargin + column + PanelGap, PanelTop, column, height};
        l.detail = {PanelMargin, PanelTop, column, std::min(detailHeight, height)};
        return l;
    }
    // A short panel draws its margins in before the order view gives up more of its height.
    float gap = PanelGap, bottom = PanelMargin;
    // The list's minimum height is set aside first and the order view gets what is left, so on a
    // short panel it is the order view that shrinks.
    float order = below - gap - GoodsListMinimum - bottom;
    if (order < kOrderViewMinimum) {
        gap = kShortGap;
        bottom = kShortMargin;
        order = below - gap - GoodsListMinimum - bottom;
    }
    // The order view stops growing at OrderViewHeight; height beyond that goes to the list, whose
    // top follows from this value.
    order = std::clamp(order, 0.0f, OrderViewHeight);
    l.orderView = {PanelMargin, PanelTop, width, order};
    const float goodsTop = PanelTop + order + gap;
    l.goods = {PanelMargin, goodsTop, width, std::max(panel.y - bottom - goodsTop, 0.0f)};
    // The detail covers the order view; where that is short, the list's header and the rows it reaches
    // too, each row whole (as the list stands scrolled to its top when the detail opens).
    float detailBottom = PanelTop + std::max(order, detailHeight);
    if (detailBottom > goodsTop) {
        const float listTop = goodsTop + HeaderStep;
        // Rounded up to whole rows: a detail that would end two and a half rows down the list is
        // drawn over three. If it ends within the list's header, this is 0 and the detail stops at
        // the first row's top.
        const float rows = std::max(std::ceil((detailBottom - listTop - ListMargin) / EntryStep), 0.0f);
        detailBottom = listTop + ListMargin + rows * EntryStep;
    }
    // On a very short panel the bottom margin wins over whole rows, so the detail never runs past
    // the list's own lower edge.
    detailBottom = std::min(detailBottom, panel.y - bottom);
    l.detail = {PanelMargin, PanelTop, width, std::max(detailBottom - PanelTop, 0.0f)};
    return l;
}

void GoodsManager::Update(float) {
    // The panel's size is compared on each update; LayoutPanel returns early when nothing has
    // changed.
    LayoutPanel();
}

void GoodsManager::LayoutPanel() {
    // A hidden panel is laid out when it shows (on the map view it would be measured at the map's height).
    if (!marketPanel_ || !orderBox_ || !goodsView_ || !detailPanel || !marketPanel_->ActiveInHierarchy())
        return;
    const engine::Rect r = marketPanel_->ScreenRect();
    const engine::Vec2 panel{r.w, r.h};
    // The price row is part of the check because it changes the detail's height at an unchanged
    // panel size, 288 with it and 196 without. Choosing a rival's goods after one's own therefore
    // leads to a new layout.
    const bool priceSet = priceSetOBJ && priceSetOBJ->ActiveSelf();
    if (panel.x == laidOutPanel_.x && panel.y == laidOutPanel_.y && priceSet == laidOutPriceSet_) return;
    laidOutPanel_ = panel;
    laidOutPriceSet_ = priceSet;
    const PanelLayout l = LayoutOf(panel, priceSet ? kDetailHeight : kDetailHeightNoPrices);
    Place(*orderBox_, l.orderView, panel);
    Place(*goodsView_, l.goods, panel);
    Place(*detailPanel, l.detail, panel);
    LayoutDetail(l.detail.w);
}

void GoodsManager::LayoutDetail(float width) {
    if (!priceSetOBJ || priceCells_.empty()) return;
    const float row = width - 2.0f * kPriceRowInset;
    const bool narrow = row < PriceRowWidth;
    float total = 0.0f;
    for (float w : priceCellWidth_) total += w;
    const float room = std::max(row - kCellGap * static_cast<float>(priceCells_.size() - 1), 0.0f);
    // When the row is too narrow, the controls shrink by one common factor and keep their gaps.
    // Widths of 40, 80 and 40 in a row of 128 leave 128 - 8 = 120, so the factor is 120 / 160 =
    // 0.75 and they stand at 0, 34 and 98, ending at 128.
    const float scale = narrow && total > 0.0f ? room / total : 1.0f;
    float x = 0.0f;
    for (size_t i = 0; i < priceCells_.size(); ++i) {
        engine::RectTransform& t = priceCells_[i]->rect;
        t.size.x = priceCellWidth_[i] * scale;
        t.anchoredPosition.x = narrow ? x : priceCellX_[i];
        x += t.size.x + kCellGap;
    }
    // Narrow: the fair price under the close button, beside the stat lines.
    if (fairPrice_)
        fairPrice_->rect.anchoredPosition.y = narrow ? -(fairPrice_->rect.size.y + kCellGap) : 0.0f;
    if (detailText) {
        // The stat lines give up room on the right only in the narrow form: the fair-price
        // button's width plus the side margin when the price row shows, or else the column of the
        // close button.
        float right = kTextSide;
        if (narrow)
            right =
                priceSetOBJ->ActiveSelf() && fairPrice_ ? fairPrice_->rect.size.x + kTextSide : kCloseColumn;
        detailText->node().rect.offsetMax.x = -right;
    }
}

void GoodsManager::Start() {
    ContentReset();
    DetailUI_Reset();
}

void GoodsManager::ContentReset() {
    // The content stretches across the list, so width 0 is no change to the list's own width.
    goodsContent->rect.offsetMin.x = goodsContent->rect.offsetMax.x = 0.0f;
    // A starting height only; LayoutEntries replaces it as soon as goods are created or removed.
    goodsContent->rect.size.y = kEmptyContentHeight;
}

// ---- Records and entries ----

void GoodsManager::CreateGoods(const GunStats& baseInfo, int32_t price, int32_t quantity, int32_t owner,
                               bool Init, int32_t Init_Index) {
    // With Init set, this makes just the entry for a record that already exists, under that
    // record's identity, and the caller fills in the texts. Without it, a new record is added as
    // well and takes stackIndex as its identity.
    engine::Node& node = platform().scene.Instantiate("GoodsEntry", *goodsContent);
    node.name = "Goods" + std::to_string(Init ? Init_Index : stackIndex);
    GoodsEntity& e = node.Add<GoodsEntity>();
    e.background = node.Get<engine::Image>();
    e.button = node.Get<engine::Button>();
    if (engine::Node* logo = node.Find("Logo")) e.logo = logo->Get<engine::Image>();
    static const char* kTexts[4] = {"Price", "Quality", "Overall", "Quantity"};
    for (int i = 0; i < 4; ++i)
        if (engine::Node* t = node.Find(kTexts[i])) e.texts[static_cast<size_t>(i)] = t->Get<engine::Label>();
    // Checked before the entry is registered, because RefreshGoodsText and the colour and logo
    // steps below use these widgets without testing them.
    if (!e.background || !e.button || !e.logo ||
        std::any_of(e.texts.begin(), e.texts.end(), [](engine::Label* l) { return l == nullptr; }))
        throw engine::BindError(
            "GoodsManager: the GoodsEntry template needs an image button with Logo, Price, Quality, Overall "
            "and Quantity");

    const PlayerHelper& ledger = PlayerHelper::Instance();
    e.background->color = owner == ledger.PlayerNum ? kPlayerTint : kRivalTint;
    // An owner without a logo keeps the picture the template came with.
    if (owner >= 0 && static_cast<size_t>(owner) < ledger.Logos.size())
        e.logo->sprite = ledger.Logos[static_cast<size_t>(owner)];
    // The press hands on the node, and GoodsButton_Click looks it up, so a press on an entry that
    // is no longer registered just closes the detail.
    e.button->onClick.AddListener([this, n = &node] {
        ButtonHelper::Instance().ZClickSound(0);
        GoodsButton_Click(n);
    });

    e.Index = Init ? Init_Index : stackIndex;
    // The first entry made for an identity is the one the view finds.
    entityByIndex_.try_emplace(e.Index, &e);
    entityByNode_.emplace(&node, &e);
    if (!Init) {
        // The entry is registered above before the record is refreshed, since RefreshGoodsText
        // finds it by this same stackIndex. A run created with a quantity below 1 loses its record
        // and entry again at once, yet its identity stays used because stackIndex still goes up.
        goodsInfos.push_back(std::make_shared<GoodsInfo>(baseInfo, price, quantity, owner, stackIndex));
        RefreshGoodsText(goodsInfos.back(), true);
        ++stackIndex;
    }
    LayoutEntries();
}

void GoodsManager::Init_GoodsCreate() {
    // A copy: a record dropped on the way leaves goodsInfos.
    const std::vector<GoodsPtr> records = goodsInfos;
    for (const GoodsPtr& g : records) {
        CreateGoods(g->gunInfo, g->price, g->quantity, g->owner, true, g->index);
        // Removal is allowed here, so records with nothing left to sell are dropped together with
        // the entry just made for them.
        RefreshGoodsText(g, true);
    }
    LayoutEntries();
}

void GoodsManager::DestroyAllGoods() {
    // Entities returns a separate list, so destroying entries does not disturb the loop.
    // stackIndex is not set back here, so goods created later carry on with new identities.
    for (GoodsEntity* e : Entities()) DestroyEntry(*e);
    entityByIndex_.clear();
    entityByNode_.clear();
    goodsInfos.clear();
}

void GoodsManager::AllGoodsRefresh() {
    // Loaded records have no entries until the end of loading, while the map's buildings, each of
    // which asks for this, are placed again.
    if (entityByNode_.empty()) return;
    // Removal is off because it would erase from goodsInfos while this loop walks it; sold-out
    // goods keep their entry and old texts for now.
    for (const GoodsPtr& g : goodsInfos) RefreshGoodsText(g, false);
    LayoutEntries();
}

void GoodsManager::AllGoodsRefresh_AfterPurchase() {
    // Sold-out goods are gathered first and removed afterwards, since erasing inside the first
    // loop would upset its walk over goodsInfos. The shared pointers keep the records alive until
    // their turn.
    std::vector<std::pair<GoodsEntity*, GoodsPtr>> emptied;
    for (const GoodsPtr& g : goodsInfos)
        if (GoodsEntity* e = RefreshGoodsText(g, false)) emptied.emplace_back(e, g);
    for (auto it = emptied.rbegin(); it != emptied.rend(); ++it) {
        DestroyEntry(*it->first);
        std::erase(goodsInfos, it->second);
    }
    LayoutEntries();
}

GoodsEntity* GoodsManager::RefreshGoodsText(const GoodsPtr& goods, bool canRemove) {
    if (!goods) return nullptr;
    // The entry is returned in one case only: the goods are sold out and canRemove is false, which
    // tells the caller that removal is still due. Null covers the rest, whether the texts were
    // set, the goods were removed or there was no entry to refresh.
    GoodsEntity* e = GetEntity(goods->index);
    if (!e) return nullptr;
    if (goods->quantity < 1) {
        if (!canRemove) return e;
        RemoveSaveGoodsInfo(e, goods);
        return nullptr;
    }
    const int32_t quality = GetQuality(goods->gunInfo);
    const int32_t overall = GetOverall(quality, goods->price);
    e->texts[GoodsEntity::kPrice]->SetText("<sprite index=6> " + std::to_string(goods->price));
    e->texts[GoodsEntity::kQuality]->SetText(std::to_string(quality));
    // The colour mark is put in only below the minimum, so 499 is shown in red and 500 in the
    // label's own colour.
    e->texts[GoodsEntity::kOverall]->SetText((overall < kClientMinimum ? "<#FF4A4A>" : "") +
                                             std::to_string(overall));
    e->texts[GoodsEntity::kQuantity]->SetText(std::to_string(goods->quantity));
    return nullptr;
}

GoodsEntity* GoodsManager::GetEntity(int32_t goodsIndex) const {
    const auto it = entityByIndex_.find(goodsIndex);
    return it == entityByIndex_.end() ? nullptr : it->second;
}

void GoodsManager::DestroyEntry(GoodsEntity& entry) {
    // Another entry may hold this identity, as only the first one made is kept in the map.
    // Comparing the pointer stops the removal of a later duplicate from unhooking the first.
    if (auto it = entityByIndex_.find(entry.Index); it != entityByIndex_.end() && it->second == &entry)
        entityByIndex_.erase(it);
    // Both maps are cleared of the entry before its node is destroyed, so no lookup can hand out a
    // pointer to it afterwards.
    entityByNode_.erase(&entry.node());
    entry.node().SetActive(false);
    platform().scene.Destroy(entry.node());
}

int32_t GoodsManager::GetIndex(int32_t entityIndex) const {
    // Turns an identity into a position in goodsInfos. With records of index 4, 7 and 9, asking
    // for 7 gives 1, and 0 once the first record is gone, so a position must not be kept across
    // removals.
    for (size_t i = 0; i < goodsInfos.size(); ++i)
        if (goodsInfos[i]->index == entityIndex) return static_cast<int32_t>(i);
    return -1;
}

void GoodsManager::RemoveSaveGoodsInfo(GoodsEntity* entry, const GoodsPtr& goods) {
    // Only the list's hold on the record ends here. If it is the selected one,
    // currentSelectedGoods still keeps it alive, but it has no entry any more, so the next
    // DetailRefresh closes the detail.
    std::erase(goodsInfos, goods);
    if (entry) DestroyEntry(*entry);
    LayoutEntries();
}

GoodsPtr GoodsManager::Record(int32_t position) const {
    if (position < 0 || static_cast<size_t>(position) >= goodsInfos.size()) return nullptr;
    return goodsInfos[static_cast<size_t>(position)];
}

std::vector<GoodsEntity*> GoodsManager::Entities() const {
    std::vector<GoodsEntity*> out;
    if (!goodsContent) return out;
    out.reserve(entityByNode_.size());
    // The children's order is the view order, which the maps do not know. Destroyed nodes and
    // children that are not goods entries are skipped, so positions count real entries only.
    for (const auto& child : goodsContent->Children()) {
        if (child->IsDestroyed()) continue;
        if (auto it = entityByNode_.find(child.get()); it != entityByNode_.end()) out.push_back(it->second);
    }
    return out;
}

void GoodsManager::LayoutEntries() {
    if (!goodsContent) return;
    const std::vector<GoodsEntity*> entries = Entities();
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->node().rect.anchoredPosition = {0.0f, ListMargin + EntryStep * static_cast<float>(i)};
    // The height follows the number of records, not entries, so it already has its full size while
    // Init_GoodsCreate is still adding the entries one by one.
    goodsContent->rect.size.y = EntryStep * static_cast<float>(goodsInfos.size()) + ListMargin;
}

// ---- Selection, detail and prices ----

void GoodsManager::GoodsButton_Click(engine::Node* clicked) {
    // A null, destroyed or unknown node, or an entry whose record is gone, ends in position -1 and
    // closes the detail, so callers may pass in what SelectedGoodsNode returns without a check.
    const auto found = clicked && !clicked->IsDestroyed() ? entityByNode_.find(clicked) : entityByNode_.end();
    GoodsEntity* e = found != entityByNode_.end() ? found->second : nullptr;
    const int32_t at = e ? GetIndex(e->Index) : -1;
    if (at < 0) {
        DetailUI_Reset();
        return;
    }
    currentSelectedGoods = goodsInfos[static_cast<size_t>(at)];
    detailPanel->SetActive(true);
    detailText->SetText(ResultShow(currentSelectedGoods->gunInfo));
    // Only the player's own goods can be repriced. Showing or hiding the row also changes the
    // detail's height, which LayoutPanel picks up on its next run.
    priceSetOBJ->SetActive(currentSelectedGoods->owner == PlayerHelper::Instance().PlayerNum);
    priceInput->Set(std::to_string(currentSelectedGoods->price));
    Talker& talker = Talker::Instance();
    // Halves are exact in a float, so the equality test is reliable. The dialogue moves on only
    // when the player picks goods of their own at this very step.
    if (currentSelectedGoods->owner == PlayerHelper::Instance().PlayerNum && talker.dialogueNum == 13.5f)
        talker.DialogueStart(14.0f, false);
}

engine::Node* GoodsManager::SelectedGoodsNode() const {
    GoodsEntity* e = currentSelectedGoods ? GetEntity(currentSelectedGoods->index) : nullptr;
    return e ? &e->node() : nullptr;
}

void GoodsManager::DetailRefresh() {
    // Replays the press on the selected entry to bring stats and price up to date; without a
    // selection or its entry the detail is closed instead.
    GoodsButton_Click(SelectedGoodsNode());
}

void GoodsManager::DetailUI_Reset() {
    currentSelectedGoods.reset();
    if (detailText) detailText->SetText("");
    if (priceSetOBJ) priceSetOBJ->SetActive(false);
    if (detailPanel) detailPanel->SetActive(false);
    // Closing the detail also forgets the last sorted column, so the next header press sorts in
    // the normal direction. The entries stay in the order they have.
    currentSort = -1;
    sortReversing = 1;
}

std::string GoodsManager::ResultShow(const GunStats& g) {
    const auto& names = TextHelper::Instance().String_GunPartsInfo;
    std::string s;
    for (int i = 0; i < MakingHelper::NumberOfPartsDetail; ++i) {
        // A stat beyond the known names is still written, with an empty name, so the values keep
        // their places.
        s += "<#F5FF78>";
        if (static_cast<size_t>(i) < names.size()) s += names[static_cast<size_t>(i)];
        s += "</color> ";
        s += engine::FormatMaxDecimals(g[static_cast<size_t>(i)], 3);
        // These stats are followed by a space and share a line with the next one. The lines thus
        // hold 0 and 1, 2 and 3, 4 alone, 5 and 6, 7 and 8, and then 9 with the next stat if there
        // is one.
        if (i == 0 || i == 2 || i == 5 || i == 7 || i == 9)
            s += "  ";
        else
            s += "\n";
    }
    return s;
}

void GoodsManager::PriceInputEnd() {
    if (!currentSelectedGoods) return;
    const auto typed = engine::ParseInt(priceInput->Text());
    // Text that is not a number, an empty field included, means the affordable price; a number
    // outside the range is put right by PriceCheck.
    currentSelectedGoods->price = typed ? *typed : GetAffordablePrice();
    PriceCheck(*currentSelectedGoods);
}

void GoodsManager::PriceSubSet(int32_t num) {
    if (!currentSelectedGoods) return;
    GoodsInfo& g = *currentSelectedGoods;
    // The sum is made in 64 bits and limited to 32, so even an extreme step from the console
    // cannot overflow. PriceCheck then narrows it: 995 with step 10 becomes 1005 and then 999,
    // while 5 with step -10 becomes -5 and then the affordable price.
    g.price = num == 0 ? GetAffordablePrice()
                       : static_cast<int32_t>(std::clamp<int64_t>(int64_t{g.price} + num,
                                                                  std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max()));
    PriceCheck(g);
}

void GoodsManager::PriceCheck(GoodsInfo& g) {
    // Keeps the price between 1 and 999 and writes it back to the field, so the player sees the
    // value in force. The record passed in must be the selected one, as the entry refreshed below
    // is that of currentSelectedGoods.
    if (g.price >= 1000) g.price = 999;
    if (g.price <= 0) g.price = GetAffordablePrice();
    priceInput->Set(std::to_string(g.price), false);
    RefreshGoodsText(currentSelectedGoods, true);
    Talker& talker = Talker::Instance();
    if (talker.dialogueNum == 14.5f) talker.DialogueStart(15.0f, false);
}

void GoodsManager::PriceChange_AIGoods(int32_t price, const GoodsPtr& goods) {
    if (!goods) return;
    // Unlike the player's price, one of 0 or less becomes 1 and not the affordable price; 1200
    // becomes 999 as usual. The price field and the dialogue are left alone.
    goods->price = price >= 1000 ? 999 : (price <= 0 ? 1 : price);
    RefreshGoodsText(goods, true);
}

// ---- Sorting ----

void GoodsManager::GoodsInfoOrderChange(int sort) {
    if (sort < 0 || sort >= NumberOfColumns) return;
    // With fewer than two entries there is nothing to order, and the press is not counted towards
    // the reversal.
    if (Entities().size() < 2) return;
    if (sort == currentSort) {
        // A second press on the same column reverses it and clears currentSort, so a third press
        // starts afresh. On the price column that means cheapest first, dearest first, then
        // cheapest first again.
        sortReversing = -1;
        currentSort = -1;
    } else {
        currentSort = sort;
        sortReversing = 1;
    }
    std::vector<Rated> rated = RateAll();
    SortRated(rated, sort, sortReversing, PlayerHelper::Instance().PlayerNum);
    // Each entry goes to its record's place in the sorted copy.
    std::vector<engine::Node*> order;
    order.reserve(rated.size());
    for (const Rated& r : rated)
        if (GoodsEntity* e = GetEntity(r.goods->index)) order.push_back(&e->node());
    // Only the nodes change places; goodsInfos keeps its order, so record positions stay valid
    // after a sort. LayoutEntries must follow, as it sets the coordinates from the new order of
    // the children.
    goodsContent->ArrangeChildren(order);
    LayoutEntries();
    // Movement is stopped before the jump, so a list still gliding from a swipe does not drift
    // away from the top.
    goodsList->StopMovement();
    goodsList->ScrollToTop();
}

}  // namespace gunworks
