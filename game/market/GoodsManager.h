#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/console/Binding.h"
#include "engine/core/Geometry.h"
#include "game/lifecycle/Manager.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsEntity.h"

namespace engine {
class Label;
class Node;
class ScrollView;
class TextInput;
}  // namespace engine

namespace gunworks {

// One batch of guns for sale by one company. Shared by reference: the goods list owns it, and the
// purchase step, the selection and a sorted view hold it as long as they need it.
struct GoodsInfo {
    GoodsInfo() = default;
    GoodsInfo(const GunStats& gunInfo, int32_t price, int32_t quantity, int32_t owner, int32_t index)
        : gunInfo(gunInfo), price(price), quantity(quantity), owner(owner), index(index) {}

    // A copy of the design at the time of the run; later design changes do not touch it.
    GunStats gunInfo{};
    // Per unit, kept in 1..999 by whoever sets it.
    int32_t price = 0;
    // Units still for sale.
    int32_t quantity = 0;
    // Logo number of the selling company.
    int32_t owner = 0;
    // The record's identity, never reused within a game.
    int32_t index = 0;
};

using GoodsPtr = std::shared_ptr<GoodsInfo>;

// The goods on the market: their records, the market panel's goods list, the ratings every buyer and
// seller uses, the selection with its detail, and the player's repricing.
class GoodsManager : public Manager<GoodsManager> {
  public:
    // Points each of the ten performance stats is worth at the reference value.
    static constexpr int32_t StandardQuality = 100;
    // Height of one entry of the list with its gap (an entry is a full touch target), and the
    // list's margin.
    static constexpr float EntryStep = 92.0f;
    static constexpr float ListMargin = 5.0f;
    // Sort columns of the list's header.
    static constexpr int NumberOfColumns = 5;

    // The market panel's layout, in canvas pixels: the order view under the title, 280 tall where the
    // panel has room for it and the list's header with two rows below; a panel this wide puts the
    // order view and the list side by side.
    static constexpr float PanelTop = 108.0f;
    static constexpr float PanelMargin = 24.0f;
    static constexpr float PanelGap = 12.0f;
    static constexpr float OrderViewHeight = 280.0f;
    static constexpr float HeaderStep = 92.0f;
    static constexpr float TwoColumnWidth = 1100.0f;
    // A price row narrower than this puts the fair-price button under the close button.
    static constexpr float PriceRowWidth = 656.0f;
    // The height of the list's header and its first two entries.
    static constexpr float GoodsListMinimum = HeaderStep + ListMargin + 2.0f * EntryStep - 4.0f;
    // Where the order view, the list and the detail stand in a panel of `panel` pixels: each as the
    // top-left corner and size within the panel. `detailHeight` is what the detail needs.
    struct PanelLayout {
        engine::Rect orderView;
        engine::Rect goods;
        engine::Rect detail;
        bool twoColumns = false;
    };
    static PanelLayout LayoutOf(engine::Vec2 panel, float detailHeight);

    // The ratings as pure rules, so the formulas can be checked without a game.
    // `focus` is the order's focus stat, -1 for none; `base` the reference gun.
    static int32_t QualityOf(const GunStats& gunInfo, const GunStats& base, int32_t focus);
    static int32_t OverallOf(int32_t quality, int32_t price, int32_t affordable);
    // `rivalMines` holds each rival's copper and iron mines.
    static int32_t AffordablePriceOf(const std::vector<std::array<int32_t, 2>>& rivalMines,
                                     int32_t numberOfRivals, int32_t playerCopperMines,
                                     int32_t playerIronMines);
    // The same from the sum of the rivals' mines and the number of rival records.
    static int32_t AffordablePriceOf(int64_t rivalMineSum, int64_t rivalRecords, int32_t numberOfRivals,
                                     int32_t playerCopperMines, int32_t playerIronMines);

    // A record with its ratings at the moment of a sort: nothing changes while a sort runs, so each
    // record is rated once, not at every comparison.
    struct Rated {
        const GoodsInfo* goods = nullptr;
        int32_t quality = 0;
        int32_t overall = 0;
    };
    // The column comparers: negative puts x first. `r` is the direction (1 or -1), `player` the
    // player's company number. The company column never reverses.
    static int SubComparer_Overall(const Rated& x, const Rated& y);
    static int Comparer_Corporation(const Rated& x, const Rated& y, int32_t player);
    static int Comparer_Price(const Rated& x, const Rated& y, int r, int32_t player);
    static int Comparer_Quality(const Rated& x, const Rated& y, int r, int32_t player);
    static int Comparer_Overall(const Rated& x, const Rated& y, int r, int32_t player);
    static int Comparer_Quantity(const Rated& x, const Rated& y, int r, int32_t player);
    // Sorts by column `sort` (0..4) in direction `r`; equal records keep their order.
    static void SortRated(std::vector<Rated>& rated, int sort, int r, int32_t player);

    void Bind(engine::Binder& b) override;
    void Start() override;
    // Lays the panel out again when its size has changed.
    void Update(float frameSeconds) override;
    // The order view, the list and the detail placed for the panel's size now.
    void LayoutPanel();

    // Quality of a stat vector against the reference design, the open order's focus stat counting
    // three times.
    int32_t GetQuality(const GunStats& gunInfo) const;
    // Overall value of a batch of quality `quality` at `price`, at least 1.
    int32_t GetOverall(int32_t quality, int32_t price) const;
    // The market's fair price, 1..999, from the mines of every company.
    int32_t GetAffordablePrice() const;

    // Adds an entry to the list and, unless `Init` (a loaded record with identity `Init_Index`),
    // a new record with a copy of `baseInfo`. Callers keep the price in 1..999 and the quantity
    // above 0.
    void CreateGoods(const GunStats& baseInfo, int32_t price, int32_t quantity, int32_t owner, bool Init,
                     int32_t Init_Index);
    // After a load: an entry for every saved record; emptied ones are dropped.
    void Init_GoodsCreate();
    void DestroyAllGoods();
    // Rewrites every entry; emptied records stay.
    void AllGoodsRefresh();
    // Rewrites every entry and removes the emptied records with their entries.
    void AllGoodsRefresh_AfterPurchase();
    // Rewrites the entry of `goods`. An emptied record is removed with `canRemove`; without, its
    // entry is returned for the caller to remove.
    GoodsEntity* RefreshGoodsText(const GoodsPtr& goods, bool canRemove);
    // The first entry of the view showing record `goodsIndex`.
    GoodsEntity* GetEntity(int32_t goodsIndex) const;
    // Position in goodsInfos of the record `entityIndex`, or -1.
    int32_t GetIndex(int32_t entityIndex) const;
    void RemoveSaveGoodsInfo(GoodsEntity* entry, const GoodsPtr& goods);

    // Selects the entry that was pressed; an entry whose record is gone clears the selection.
    void GoodsButton_Click(engine::Node* clicked);
    void DetailUI_Reset();
    // The detail of the selection written again (a language change), or the reset with none.
    void DetailRefresh();
    // The list entry of the goods the detail shows, or nullptr.
    engine::Node* SelectedGoodsNode() const;
    // The stat lines of the detail view.
    static std::string ResultShow(const GunStats& gunInfo);
    // Price editing of the player's selected goods: the typed price, or a step (0: the fair price).
    void PriceInputEnd();
    void PriceSubSet(int32_t num);
    // A rival's repricing, kept in 1..999.
    void PriceChange_AIGoods(int32_t price, const GoodsPtr& goods);
    // Orders the view by column `sort`; the same column again reverses it, a third time restores it.
    void GoodsInfoOrderChange(int sort);

    // The entries of the view in their order now (destroyed ones left out).
    std::vector<GoodsEntity*> Entities() const;
    // The empty list's content area: width 0, height 65, as at the start of a game.
    void ContentReset();
    // Places the entries one under another in view order and sizes the content to the records.
    void LayoutEntries();

    // Widgets, from the market panel's layout.
    engine::ScrollView* goodsList = nullptr;
    engine::Node* goodsContent = nullptr;
    // The selected record's detail, open while there is a selection.
    engine::Node* detailPanel = nullptr;
    engine::Label* detailText = nullptr;
    engine::Node* priceSetOBJ = nullptr;
    engine::TextInput* priceInput = nullptr;

    GoodsPtr currentSelectedGoods;
    // Last sorted column, -1 for none; the comparers' direction, 1 or -1.
    int32_t currentSort = -1;
    int32_t sortReversing = 1;
    // All goods on the market, in creation order whatever the view shows.
    std::vector<GoodsPtr> goodsInfos;
    // Identity of the next record; 0 in a new game.
    int32_t stackIndex = 0;

  private:
    void PriceCheck(GoodsInfo& goods);
    // The record at `position` of goodsInfos, none outside it.
    GoodsPtr Record(int32_t position) const;
    // Hides an entry, forgets it and destroys it at the end of the frame.
    void DestroyEntry(GoodsEntity& entry);
    std::vector<Rated> RateAll() const;
    // The price row's controls side by side (wide) or the steps sharing the row with the fair price
    // under the close button (narrow).
    void LayoutDetail(float width);

    engine::Node* marketPanel_ = nullptr;
    engine::Node* orderBox_ = nullptr;
    engine::Node* goodsView_ = nullptr;
    engine::Node* fairPrice_ = nullptr;
    // The steps and the typed price in row order, with the x and width the layout gives them.
    std::vector<engine::Node*> priceCells_;
    std::vector<float> priceCellX_, priceCellWidth_;
    engine::Vec2 laidOutPanel_{-1.0f, -1.0f};
    bool laidOutPriceSet_ = false;

    // The entry that shows each record identity.
    std::unordered_map<int32_t, GoodsEntity*> entityByIndex_;
    // Every entry by its node, to tell entries from other nodes without asking each node.
    std::unordered_map<const engine::Node*, GoodsEntity*> entityByNode_;
};

// A record's quality and overall value now, for the console.
int32_t GoodsQuality(const GoodsInfo& goods);
int32_t GoodsOverall(const GoodsInfo& goods);

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::GoodsInfo> {
    static void Describe(RecordSchema<gunworks::GoodsInfo>& s) {
        s.Field("gunInfo", &gunworks::GoodsInfo::gunInfo)
            .Field("price", &gunworks::GoodsInfo::price)
            .Field("quantity", &gunworks::GoodsInfo::quantity)
            .Field("owner", &gunworks::GoodsInfo::owner)
            .Field("index", &gunworks::GoodsInfo::index)
            .Computed("quality", &gunworks::GoodsQuality)
            .Computed("overall", &gunworks::GoodsOverall);
    }
};
