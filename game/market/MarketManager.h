#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/lifecycle/Manager.h"
#include "game/market/Order.h"

namespace engine {
class Button;
class Label;
class Random;
class ScrollView;
}  // namespace engine

namespace gunworks {

struct GoodsInfo;

// Client orders and purchases: opens an order on its timer, buys from the goods list every purchase
// step while it is open, pays the sellers, and buys off the rest when the order is complete.
class MarketManager : public Manager<MarketManager> {
  public:
    // Game seconds between purchase steps of an open order.
    static constexpr float CyclicTime = 30.0f;
    // Game seconds from the end of an order to the next.
    static constexpr float OrderCycle = 120.0f;
    // Game seconds before the first order of a game.
    static constexpr float OrderCycle_First = 300.0f;
    // Share of the order bought at most in one purchase step.
    static constexpr float OncePurchaseQuantity_Ratio = 0.5f;
    // Money per unit for the goods bought off when an order ends.
    static constexpr int32_t stockPrice = 1;
    // Goods below this overall value are never bought.
    static constexpr int32_t MinOverall = 500;
    // Every order starts from these: magazine at least, reload at most, weight allowance.
    static constexpr float baseMagSize = 10.0f;
    static constexpr float baseReloadingTime = 10.0f;
    static constexpr float baseWeight = 3.0f;

    // While the tutorial runs, the first order's timer waits here, 90 seconds short of the order.
    static constexpr float TutorialOrderHold = 210.0f;
    // The market can be called once this many orders have been and the wait has lasted this long.
    static constexpr int32_t CallMarketOrders = 3;
    static constexpr float CallMarketWait = 60.0f;
    // Calling the market costs this many times the affordable price.
    static constexpr int32_t CallMarketPriceFactor = 6;
    // Units an order wants per order already given and per company on the market.
    static constexpr int32_t OrderQuantityStep = 20;
    // Share of the required parts' aimed and hip-fire handling that an order asks for.
    static constexpr float HandlingShare = 0.8f;
    // Number of main part types an order can require, and the number of performance stats.
    static constexpr int NumberOfMainParts = 6;
    static constexpr int NumberOfRequirement = 10;
    // Stat numbers the order reads by name.
    static constexpr int kRecoil = 4;
    static constexpr int kSighted = 5;
    static constexpr int kHipfire = 6;
    static constexpr int kMagazine = 7;
    static constexpr int kReload = 8;
    static constexpr int kWeight = 9;
    // The notices the market keeps after posting them, newest last.
    static constexpr size_t kNoticeLogSize = 32;

    using PartValues = std::array<std::array<float, 12>, 120>;
    using PartRequirements = std::array<std::array<int32_t, 2>, 120>;

    void Awake() override;
    void Bind(engine::Binder& b) override;
    // The timers and the purchase cycle, in game time.
    void Update(float frameSeconds) override;

    // Start-up and new game: a record that never held an order starts the market over.
    void Market_Init();
    void OrderOpen();
    void OrderEnd();
    // Closes the order (the template's copy) without touching the order timer.
    void OrderReset();
    // The rivals' average technology in levels 0..10.
    int32_t GetWorldAverageTech() const;
    // Whether the required part of type `parts` sets requirement stat `stats`.
    static bool ValidRequiredParts(int stats, int parts);
    // One purchase step over `goods`, sorted best first.
    void CyclicPurchase(const std::vector<std::shared_ptr<GoodsInfo>>& goods);
    // Buys `BUY_quantity` units (or, with `stock`, the whole record at the stock price); returns what
    // the player was paid.
    int32_t BuyGoods(GoodsInfo& goods, int32_t BUY_quantity, bool stock);
    void PlayerGetMoney(int32_t money);
    // Pays the rival whose logo is `owner`, if it is one of this game's.
    void RivalGetMoney(int32_t owner, int64_t money);
    // Rival goods that lead the market ask the affordable price; the others are cut to match the
    // leader's overall value `bestOverall`.
    void All_AIGoodsPriceChanger(int32_t bestOverall);
    // A copy of the goods records sorted by Comparer_Overall.
    std::vector<std::shared_ptr<GoodsInfo>> GoodsInfoOrderChange() const;
    // Higher overall first, then higher quality, then the lower price.
    int Comparer_Overall(const GoodsInfo& x, const GoodsInfo& y) const;

    // The first order's timer stands at the tutorial's hold: the rivals wait with it.
    bool FirstOrderHeld() const;

    void RequestMarketButtonSet();
    // The market-calling button shows: no order open, enough orders had and long enough waited.
    bool MarketCallOffered() const;
    // The market-calling button: opens an order now for six times the affordable price.
    void OpenYourMarket();

    void OrderInfoRefresh();
    // The countdown to the next order; written into order_Info when `each` is true.
    std::string ShowNextOrder(bool each);
    void NextPurchaseInfo();
    // The countdown and the market-calling button as each frame without an order sees them: their
    // texts are rebuilt only when what they show changes.
    void WaitingTextsShow();
    // After a change of language.
    void MarketTextRefresh();
    // The order view's content sized to its text; on a narrow view the countdown to the next purchase
    // stands above the order's text and the calling button beside the countdown to the next order.
    void LayoutOrderView();
    // An order view narrower than this stacks its countdown over the order's text.
    static constexpr float OrderViewStackWidth = 560.0f;

    // The rules as pure functions, so a test can check them without a running game.
    //
    // Rivals' technology summed over the first `numberOfRivals` records, per research kind.
    static int32_t WorldAverageTech(const std::vector<int32_t>& techs, int32_t numberOfRivals);
    // Rows of main part type `type`, from its last row down to its first, whose required research
    // level lies in [c - 2, c].
    static std::vector<int32_t> RequiredPartCandidates(int type, int32_t c, const PartRequirements& required);
    // Adds the required row `row` of type `type` to the order's requirement and iron and copper.
    static void AddRequiredPart(Order& order, int type, int32_t row, const PartValues& values);
    // An open order drawn in this order: the focus, the client, the free part type, then one
    // required row per other main type. `quantity` units, `clients` names to choose from.
    static Order DrawOrder(engine::Random& random, int32_t clients, int32_t c, int32_t quantity,
                           const PartValues& values, const PartRequirements& required);
    // Units of the next order.
    static int32_t OrderQuantity(int32_t ordersSoFar, int32_t numberOfRivals);
    // The text of the open order (the order view).
    std::string OrderInfoText() const;

    // Seconds since the last purchase step of the open order.
    float timer_Purchase = 0.0f;
    // Seconds waited for the next order while none is open.
    float timer_Order = 0.0f;
    // Orders opened in this game so far.
    int32_t market_time_stack = 0;

    engine::ScrollView* orderView = nullptr;
    engine::Label* order_Info = nullptr;
    engine::Label* timer_Info = nullptr;
    engine::Button* requestingMarketButton = nullptr;
    engine::Label* requestingMarketText = nullptr;

    // What a label's text was last built from, and that text: the same inputs with the label still
    // showing it need no rebuild.
    struct ShownText {
        int64_t number = -1;
        std::string content;
        std::string content2;
        std::string text;
        bool Same(const engine::Label* label, int64_t n, const std::string& c, const std::string& c2) const;
        void Set(int64_t n, const std::string& c, const std::string& c2, const std::string& t);
    };
    ShownText shownNextOrder_;
    ShownText shownMarketButton_;
    ShownText shownNextPurchase_;

    Order currentOrder;
    // The closed order every reset copies: focus -1, no requirement, nothing wanted.
    Order InitOdrer = ClosedOrder();
    static Order ClosedOrder();

    // Units of the player's goods bought in the current purchase step; not saved.
    int32_t totalPurchase = 0;

    // What the market posted on the notice strip (order opened, purchases, leftovers), newest last;
    // the last kNoticeLogSize are kept. A line on the strip fades in seconds, so scripts and the
    // tests read what was said here.
    std::vector<std::string> notices;

  private:
    // What the order view was last laid out for: its width, which of the countdown and the calling
    // button showed, and the order's text.
    struct OrderViewKey {
        float width = -1.0f;
        bool timer = false, call = false;
        std::string text;
        bool operator==(const OrderViewKey&) const = default;
    };
    OrderViewKey laidOutOrderView_;
    // The countdown's width and the calling button's size and top on a wide view, as the layout has them.
    float wideTimerWidth_ = 0.0f, wideTimerHeight_ = 0.0f;
    // The view was last laid out narrow: the countdown to the next purchase on one line.
    bool orderViewNarrow_ = false;
    engine::Vec2 wideCallSize_{};
    float wideCallTop_ = 0.0f;
    // Posts entry `entry` of the Content list, its first "@" replaced by `arg`, then `tail`.
    void Notice(int32_t entry, std::string arg = {}, std::string tail = {});
    // Whether the tutorial runs and has not yet reached dialogue `dialogue`.
    bool TutorialBelow(float dialogue) const;
    int32_t NumberOfRivals() const;
    int32_t CallMarketPrice() const;
};

}  // namespace gunworks
