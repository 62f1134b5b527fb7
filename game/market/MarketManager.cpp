/*
 * Alternates between waiting for an order and serving an open one, with currentOrder.open as the
 * switch Update reads. Opening draws an order fitted to the rivals' technology. While it is open,
 * a timed purchase step ranks the goods, buys from the best downwards, and then lets the rivals
 * reprice and restock. When nothing of the order remains, the step ends it: leftover goods are
 * bought off, the goods list is emptied and the closed order returns. The order view's texts are
 * cached by what they show, and its layout follows those texts and the view's width.
 */
#include "game/market/MarketManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/market/GoodsManager.h"
#include "game/policies/PolicyManager.h"
#include "game/rivals/RivalHelper.h"
#include "game/stats/StatsHelper.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

constexpr const char* kOrderView = "/InGameCanvas/Body/BottomPanel/MarketPanel/Content/OrderView";
// The sound of money coming in.
constexpr int kMoneyCue = 7;
// The order's text inside the order view: its top, its left and right margins, and the room left under
// it; the calling button's size, top and margin on a narrow view.
constexpr float kTextTop = 8.0f;
constexpr float kTextSide = 18.0f;
constexpr float kTextFoot = 6.0f;
constexpr engine::Vec2 kNarrowCallSize{220.0f, 80.0f};
constexpr float kNarrowCallTop = 6.0f;
constexpr float kCallSide = 16.0f;

// Entry n of a text list, or nothing where the list is shorter (a language asset that lacks it).
const std::string& Entry(const std::vector<std::string>& list, int n) {
    // The function returns a reference, so the empty result has to outlive the call.
    static const std::string none;
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : none;
}

// Looks the text up at the moment of use, so a text composed after a language change comes out in
// the new language.
const std::string& Content(int n) {
    return Entry(TextHelper::Instance().String_Content, n);
}

const std::string& StatName(int n) {
    return Entry(TextHelper::Instance().String_GunPartsInfo, n);
}

// The template's first "@" replaced by `value`.
}  // namespace

// The state between two orders. The vectors have the same lengths as in a drawn order, so code
// that indexes them needs no special case, and a non-empty requirement tells Market_Init that the
// order has been set up.
Order MarketManager::ClosedOrder() {
    Order o;
    o.currentFocus = -1;
    o.requirement.assign(NumberOfRequirement, 0.0f);
    o.ai_resource.assign(2, 0.0f);
    o.requirement_PartsNum.assign(NumberOfMainParts, 0);
    o.orderQuantity = 0;
    o.remainOrder = 0;
    o.open = false;
    o.clientName = 0;
    return o;
}

// InitOdrer has to be filled first: currentOrder is copied from it here and again at every
// OrderReset.
void MarketManager::Awake() {
    InitOdrer = ClosedOrder();
    currentOrder = InitOdrer;
    timer_Purchase = 0.0f;
    timer_Order = 0.0f;
    market_time_stack = 0;
    totalPurchase = 0;
    notices.clear();
}

void MarketManager::Bind(engine::Binder& b) {
    const std::string view = std::string(kOrderView) + "/Content";
    orderView = &b.Need<engine::ScrollView>(kOrderView);
    order_Info = &b.Need<engine::Label>(view + "/OrderInfo");
    timer_Info = &b.Need<engine::Label>(view + "/TimerInfo");
    requestingMarketButton = &b.Need<engine::Button>(view + "/RequestMarketButton");
    requestingMarketText = &b.Need<engine::Label>(view + "/RequestMarketButton/Label");
    b.Wire(view + "/RequestMarketButton", [this] { OpenYourMarket(); });
    // The timer's and the button's sizes are read here, before LayoutOrderView overwrites them for
    // a narrow view. They are the values it goes back to when the view is wide again.
    wideTimerWidth_ = timer_Info->node().rect.size.x;
    wideTimerHeight_ = timer_Info->node().rect.size.y;
    orderViewNarrow_ = false;
    wideCallSize_ = requestingMarketButton->node().rect.size;
    wideCallTop_ = requestingMarketButton->node().rect.anchoredPosition.y;
    // Forgets the last layout, so newly bound widgets are not taken for ones already placed.
    laidOutOrderView_ = {};

    b.Console()
        .ReadOnly("CyclicTime", [] { return CyclicTime; })
        .ReadOnly("OrderCycle", [] { return OrderCycle; })
        .ReadOnly("OrderCycle_First", [] { return OrderCycle_First; })
        .ReadOnly("OncePurchaseQuantity_Ratio", [] { return OncePurchaseQuantity_Ratio; })
        .ReadOnly("stockPrice", [] { return stockPrice; })
        .ReadOnly("MinOverall", [] { return MinOverall; })
        .ReadOnly("baseMagSize", [] { return baseMagSize; })
        .ReadOnly("baseReloadingTime", [] { return baseReloadingTime; })
        .ReadOnly("baseWeight", [] { return baseWeight; })
        .Field("timer_Purchase", timer_Purchase)
        .Field("timer_Order", timer_Order)
        .Field("market_time_stack", market_time_stack)
        .Field("orderView", orderView)
        .Field("order_Info", order_Info)
        .Field("timer_Info", timer_Info)
        .Field("requestingMarketButton", requestingMarketButton)
        .Field("requestingMarketText", requestingMarketText)
        .Field("currentOrder", currentOrder)
        .Field("InitOdrer", InitOdrer)
        .Field("totalPurchase", totalPurchase)
        .Field("notices", notices)
        .Operation("Market_Init", [this] { Market_Init(); })
        .ReadOnly("FirstOrderHeld", [this] { return FirstOrderHeld(); })
        .Operation("OrderOpen", [this] { OrderOpen(); })
        .Operation("OrderReset", [this] { OrderReset(); })
        .Operation("GetWorldAverageTech", [this] { return GetWorldAverageTech(); })
        .Operation("ValidRequiredParts",
                   [](int32_t stats, int32_t parts) { return ValidRequiredParts(stats, parts); })
        .Operation("CyclicPurchase", [this] { CyclicPurchase(GoodsInfoOrderChange()); })
        .Operation("BuyGoods",
                   [this](int32_t goodsIndex, int32_t quantity, bool stock) {
                       // By the record's identity, as the goods list shows it.
                       for (const auto& g : GoodsManager::Instance().goodsInfos)
                           if (g->index == goodsIndex) return BuyGoods(*g, quantity, stock);
                       // Reached when no record has this identity. The loop compares identities,
                       // not list positions, since positions shift as records are removed.
                       throw engine::ConsoleError("the index of a goods record", std::to_string(goodsIndex));
                   })
        .Operation("OrderEnd", [this] { OrderEnd(); })
        .Operation("PlayerGetMoney", [this](int32_t money) { PlayerGetMoney(money); })
        .Operation("All_AIGoodsPriceChanger", [this](int32_t best) { All_AIGoodsPriceChanger(best); })
        .Operation("GoodsInfoOrderChange",
                   [this] { return static_cast<int32_t>(GoodsInfoOrderChange().size()); })
        .Operation("RequestMarketButtonSet", [this] { RequestMarketButtonSet(); })
        .Operation("MarketCallOffered", [this] { return MarketCallOffered(); })
        .Operation("WaitingTextsShow", [this] { WaitingTextsShow(); })
        .Operation("OpenYourMarket", [this] { OpenYourMarket(); })
        .Operation("OrderInfoRefresh", [this] { OrderInfoRefresh(); })
        .Operation("ShowNextOrder", [this](bool each) { return ShowNextOrder(each); })
        .Operation("NextPurchaseInfo", [this] { NextPurchaseInfo(); })
        .Operation("MarketTextRefresh", [this] { MarketTextRefresh(); })
        .Operation("LayoutOrderView", [this] { LayoutOrderView(); });
}

// Advances one of two clocks: timer_Purchase while an order is open, timer_Order while none is.
// Loading, pause and speed 0 stop both clocks along with the objective's deadline.
void MarketManager::Update(float frameSeconds) {
    // The view follows its texts and the canvas while the game stands still too.
    LayoutOrderView();
    const Main& main = Main::Instance();
    if (main.loading || main.pause || main.gameSpeed == 0.0f) return;
    // Game time, not real time: at speed 2 a frame of 0.02 s counts as 0.04 s for the timers and
    // the deadline.
    const float dt = frameSeconds * main.gameSpeed;

    if (currentOrder.open) {
        timer_Purchase += dt;
        // The first order buys nothing until the tutorial has shown how to sell.
        if (market_time_stack == 1 && TutorialBelow(15.0f)) {
            // Held at 0, so the countdown stands at the full cycle and the first purchase comes
            // one whole cycle after the tutorial moves on. The objective's deadline still runs
            // meanwhile.
            timer_Purchase = 0.0f;
            JournalHelper::Instance().DeadLineComing(dt);
            NextPurchaseInfo();
            return;
        }
        // The objective's deadline runs in every frame but those of a purchase step or a new order.
        if (timer_Purchase < CyclicTime) JournalHelper::Instance().DeadLineComing(dt);
        if (timer_Purchase >= CyclicTime) {
            // Set to 0 rather than reduced by CyclicTime: time beyond the cycle is dropped, so a
            // long frame brings one purchase step, not several.
            timer_Purchase = 0.0f;
            if (!GoodsManager::Instance().goodsInfos.empty()) {
                const auto sorted = GoodsInfoOrderChange();
                const GoodsManager& goods = GoodsManager::Instance();
                // The leader's overall value is taken before the purchase, while the order and its
                // focus stat are certain to be in place. The rivals are then measured against it
                // even if the leader sells out in this step. The front exists because the goods
                // list was found non-empty.
                const int32_t best =
                    goods.GetOverall(goods.GetQuality(sorted.front()->gunInfo), sorted.front()->price);
                CyclicPurchase(sorted);
                // The purchase may have filled the order. OrderEnd has then destroyed the goods,
                // so there is nothing to reprice or restock for.
                if (!currentOrder.open) {
                    NextPurchaseInfo();
                    return;
                }
                // Comes after the purchase, so the new prices first matter in the next step.
                All_AIGoodsPriceChanger(best);
            }
            // The rivals below their share of the order restock.
            if (currentOrder.open) RivalHelper::Instance().AI_Order_MakeGun(true);
        }
        NextPurchaseInfo();
    } else {
        // The first order has its own waiting time, and the tutorial can hold it back.
        // ShowNextOrder and WaitingTextsShow choose the wait by the same test, so the countdown
        // agrees with the opening.
        timer_Order += dt;
        if (market_time_stack == 0 && TutorialBelow(8.0f) && timer_Order > TutorialOrderHold)
            timer_Order = TutorialOrderHold;
        WaitingTextsShow();
        const float wait = market_time_stack == 0 ? OrderCycle_First : OrderCycle;
        if (timer_Order >= wait) {
            // Zeroed before the opening: the timer stands still while an order is open, so the
            // next wait starts from 0.
            timer_Order = 0.0f;
            OrderOpen();
        } else {
            JournalHelper::Instance().DeadLineComing(dt);
        }
    }
}

bool MarketManager::TutorialBelow(float dialogue) const {
    return Talker::Instance().TutorialBelow(dialogue);
}

// Exact equality of floats works here because Update assigns TutorialOrderHold itself once the
// timer has passed it.
bool MarketManager::FirstOrderHeld() const {
    return market_time_stack == 0 && TutorialBelow(8.0f) && timer_Order == TutorialOrderHold;
}

int32_t MarketManager::NumberOfRivals() const {
    return RivalHelper::Instance().NumberOfRiveals;
}

// Brings the widgets in line with the order as it stands, open or closed. An empty requirement
// marks an order that was never set up, since ClosedOrder and DrawOrder both fill it; then the
// market starts from the beginning.
void MarketManager::Market_Init() {
    if (currentOrder.requirement.empty()) {
        OrderReset();
        timer_Order = 0.0f;
        market_time_stack = 0;
    }
    if (timer_Info) timer_Info->node().SetActive(currentOrder.open);
    RequestMarketButtonSet();
    OrderInfoRefresh();
}

// Puts the closed order back and leaves timer_Order alone. The button comes last because whether
// it is offered depends on the order being closed.
void MarketManager::OrderReset() {
    currentOrder = InitOdrer;
    if (timer_Info) timer_Info->node().SetActive(false);
    timer_Purchase = 0.0f;
    RequestMarketButtonSet();
}

// An eighth of the rivals' mean Tech, cut to a whole number. Two rivals with 80 and 120 give 200 /
// 16 = 12.5, so 12.
int32_t MarketManager::WorldAverageTech(const std::vector<int32_t>& techs, int32_t numberOfRivals) {
    // Bounded by both the list and the count, so a count above the list's length reads nothing
    // past its end, and a negative count reads nothing at all.
    const size_t n = std::min(techs.size(), static_cast<size_t>(std::max(numberOfRivals, 0)));
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) sum += static_cast<float>(techs[i]);
    // Divides by the stated number of rivals, not by the records summed: a rival without a record
    // counts as Tech 0. With none the result is 0 / 0, which is not a number, and the negated test
    // below catches that too.
    const float average = sum / (8.0f * static_cast<float>(numberOfRivals));
    // No rivals divides by zero: not above 0, so 0.
    if (!(average > 0.0f)) return 0;
    return engine::Truncate(average);
}

int32_t MarketManager::GetWorldAverageTech() const {
    std::vector<int32_t> techs;
    for (const RivalPtr& r : RivalHelper::Instance().rivals) techs.push_back(r->Tech);
    return WorldAverageTech(techs, NumberOfRivals());
}

// Tells whether a part of type `parts` adds to the order's stat `stats`. A receiver (0) thus adds
// to stats 0, 1, 4, 5, 6 and 9, a barrel (1) to 2, 4, 5, 6 and 9, and a part of type 2 to 4, 5, 6
// and 9 alone.
bool MarketManager::ValidRequiredParts(int stats, int parts) {
    switch (stats) {
        case 0:
        case 1:
            return parts == 0;  // damage and fire rate: the receiver
        case 2:
            return parts == 1;  // range: the barrel
        case 3:
            return parts == 4;  // accuracy: the optics
        case 4:
        case 5:
        case 6:
        case 9:
            return true;  // recoil, handling and weight: every required part
        default:
            return false;  // magazine and reload keep the order's base values
    }
}

// The rows of one part type whose required level lies in c - 2 to c: for c = 5, levels 3, 4 and 5.
// The result can be empty, and DrawOrder then leaves that type out.
std::vector<int32_t> MarketManager::RequiredPartCandidates(int type, int32_t c,
                                                           const PartRequirements& required) {
    std::vector<int32_t> rows;
    const int32_t first = MakingHelper::PartsStartLength[type][0];
    const int32_t count = MakingHelper::PartsStartLength[type][1];
    // Runs from the type's last row to its first. The order matters because DrawOrder picks by
    // position: reversing it would turn the same random draw into another part.
    for (int32_t j = first + count - 1; j >= first; --j) {
        const int32_t level = required[static_cast<size_t>(j)][1];
        if (level >= c - 2 && level <= c) rows.push_back(j);
    }
    return rows;
}

// Adds one part's values onto what the order already asks, so requirement and ai_resource must
// have their full length before the call. For kSighted and kHipfire only HandlingShare of the
// value counts.
void MarketManager::AddRequiredPart(Order& order, int type, int32_t row, const PartValues& values) {
    const auto& v = values[static_cast<size_t>(row)];
    for (int s = 0; s < NumberOfRequirement; ++s) {
        if (!ValidRequiredParts(s, type)) continue;
        order.requirement[static_cast<size_t>(s)] +=
            s == kSighted || s == kHipfire ? HandlingShare * v[s] : v[s];
    }
    // Columns 10 and 11 are summed in full for every required part, outside the filter that picks
    // its stats.
    order.ai_resource[0] += v[10];
    order.ai_resource[1] += v[11];
}

// Builds an open order from its arguments and the random source. The sequence of draws (focus,
// client, free part, then a row for each remaining type) is part of the result: moving one changes
// what a given random state produces.
Order MarketManager::DrawOrder(engine::Random& random, int32_t clients, int32_t c, int32_t quantity,
                               const PartValues& values, const PartRequirements& required) {
    Order o;
    // The focus: 0..9 drawn again while above 6, so each of 0..6 is as likely.
    int32_t focus = random.Range(0, 10);
    while (focus > 6) focus = random.Range(0, 10);
    o.currentFocus = focus;
    o.clientName = random.Range(0, clients);

    o.requirement.assign(NumberOfRequirement, 0.0f);
    // These must be set before the parts are added. Weight grows from its base with each required
    // part, while magazine and reload keep the base because ValidRequiredParts refuses them for
    // every type.
    o.requirement[kMagazine] = baseMagSize;
    o.requirement[kReload] = baseReloadingTime;
    o.requirement[kWeight] = baseWeight;
    o.ai_resource.assign(2, 0.0f);
    o.requirement_PartsNum.assign(NumberOfMainParts, 0);

    // The client leaves the butt, the optics or the grip free, each a third of the time.
    int32_t free = random.Range(0, NumberOfMainParts);
    while (free != 2 && free != 4 && free != 5) free = random.Range(0, NumberOfMainParts);
    // No row has the number -1, so it can mark the type the client leaves open. That type is
    // skipped below and adds neither stats nor resources.
    o.requirement_PartsNum[static_cast<size_t>(free)] = -1;

    for (int t = 0; t < NumberOfMainParts; ++t) {
        if (t == free) continue;
        const std::vector<int32_t> rows = RequiredPartCandidates(t, c, required);
        // A type with no grade near the world's technology asks nothing.
        if (rows.empty()) continue;
        // Picks by position among the candidates: with rows 14, 13 and 12, a draw of 1 takes row
        // 13. The check above guarantees that there is at least one to pick.
        const int32_t row = rows[static_cast<size_t>(random.Range(0, static_cast<int32_t>(rows.size())))];
        o.requirement_PartsNum[static_cast<size_t>(t)] = row;
        AddRequiredPart(o, t, row, values);
    }
    // Both start equal; orderQuantity stays as the size of the order while BuyGoods lowers
    // remainOrder.
    o.orderQuantity = quantity;
    o.remainOrder = quantity;
    o.open = true;
    return o;
}

// Orders grow by one step each time and with the number of rivals. With 3 rivals the first order
// is 0 + 3 + 1 = 4 steps and the second 5.
int32_t MarketManager::OrderQuantity(int32_t ordersSoFar, int32_t numberOfRivals) {
    return OrderQuantityStep * (ordersSoFar + numberOfRivals + 1);
}

// Replaces currentOrder first, because the text, the rivals' production and the design summary
// that follow all concern the new order. The timers are left to the callers, which zero
// timer_Order before calling.
void MarketManager::OrderOpen() {
    const MakingHelper& making = MakingHelper::Instance();
    const auto clients = static_cast<int32_t>(TextHelper::Instance().String_ClientName.size());
    currentOrder = DrawOrder(Game::Current().random(), clients, GetWorldAverageTech(),
                             OrderQuantity(market_time_stack, NumberOfRivals()), making.partsValue_New,
                             making.partsRequried);

    if (timer_Info) timer_Info->node().SetActive(true);
    if (requestingMarketButton) requestingMarketButton->node().SetActive(false);
    OrderInfoRefresh();
    RivalHelper::Instance().AI_Order_MakeGun(false);
    // Counted after OrderQuantity has used the number of earlier orders, and before the tests
    // below, where 1 and 2 mean that the order just opened is the first or the second.
    ++market_time_stack;
    Notice(20);
    // The design summary checks the new requirement.
    MakingHelper::Instance().GetGunInfo();
    // The first order starts the tutorial's lesson on making guns, whatever stage it stands at.
    if (market_time_stack == 1) Talker::Instance().DialogueStart(9.0f, false);
    // The debts begin with the second order.
    if (market_time_stack == 2) JournalHelper::Instance().Objective_New();
    // The policy cards' conditions count the orders.
    PolicyManager::Instance().PolicyAllTextRefresh();
}

// The goods as the client ranks them, best first. The result shares the records but is a list of
// its own, so goodsInfos keeps its creation order and records stay alive here even when the market
// drops them.
std::vector<GoodsPtr> MarketManager::GoodsInfoOrderChange() const {
    const GoodsManager& goods = GoodsManager::Instance();
    // The fair price and the focus are the same for every record, so they are fetched once for the
    // whole ranking.
    const int32_t affordable = goods.GetAffordablePrice();
    const int32_t focus = currentOrder.currentFocus;
    // Each record's keys once, then the sort; the same order as Comparer_Overall.
    struct Key {
        int32_t overall, quality, price;
        // Position in goodsInfos. It leads back to the record after the sort and is the last
        // tie-breaker, which std::sort needs because it does not keep equal elements in order by
        // itself.
        size_t at;
    };
    std::vector<Key> keys;
    keys.reserve(goods.goodsInfos.size());
    for (size_t i = 0; i < goods.goodsInfos.size(); ++i) {
        const GoodsInfo& g = *goods.goodsInfos[i];
        const int32_t q = GoodsManager::QualityOf(g.gunInfo, MakingHelper::totalGunInfo_Base, focus);
        keys.push_back({GoodsManager::OverallOf(q, g.price, affordable), q, g.price, i});
    }
    // Records equal on all three keep creation order.
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        // Higher overall first, then higher quality, then lower price. At overall 90, quality 110
        // for 300 comes before quality 110 for 320, and both come before quality 105 for 250.
        if (x.overall != y.overall) return x.overall > y.overall;
        if (x.quality != y.quality) return x.quality > y.quality;
        if (x.price != y.price) return x.price < y.price;
        return x.at < y.at;
    });
    std::vector<GoodsPtr> sorted;
    sorted.reserve(keys.size());
    for (const Key& k : keys) sorted.push_back(goods.goodsInfos[k.at]);
    return sorted;
}

// The ranking for a single pair: negative puts x first. It rates both records anew at every call
// and returns 0 for a full tie, having no positions to decide by.
int MarketManager::Comparer_Overall(const GoodsInfo& x, const GoodsInfo& y) const {
    const GoodsManager& goods = GoodsManager::Instance();
    const int32_t qx = goods.GetQuality(x.gunInfo), qy = goods.GetQuality(y.gunInfo);
    const int32_t ox = goods.GetOverall(qx, x.price), oy = goods.GetOverall(qy, y.price);
    if (ox != oy) return ox > oy ? -1 : 1;
    if (qx != qy) return qx > qy ? -1 : 1;
    if (x.price != y.price) return x.price < y.price ? -1 : 1;
    return 0;
}

// One purchase step; `goods` must come sorted best first, since the step's allowance is spent in
// that order. The step can end the order, so a caller has to look at currentOrder.open again
// afterwards.
void MarketManager::CyclicPurchase(const std::vector<GoodsPtr>& goods) {
    GoodsManager& list = GoodsManager::Instance();
    // Closes the detail before any record changes, so it does not go on showing goods that sell
    // out in this step.
    list.DetailUI_Reset();
    totalPurchase = 0;
    // The step's allowance: a fixed share of the whole order, but no more than what is left of it.
    // If the share were 0.2, an order of 200 with 30 left would allow min(30, 40) = 30.
    int32_t cap = std::min(
        currentOrder.remainOrder,
        engine::Truncate(static_cast<float>(currentOrder.orderQuantity) * OncePurchaseQuantity_Ratio));
    const int32_t affordable = list.GetAffordablePrice();
    const int32_t focus = currentOrder.currentFocus;
    int32_t paid = 0;
    bool bought = false;
    for (const GoodsPtr& record : goods) {
        if (cap <= 0) break;
        // Goods the client finds too dear for their quality are passed over; cheaper ones may follow.
        const int32_t quality =
            GoodsManager::QualityOf(record->gunInfo, MakingHelper::totalGunInfo_Base, focus);
        if (GoodsManager::OverallOf(quality, record->price, affordable) < MinOverall) continue;
        // Within both the stock and the allowance, so BuyGoods sells exactly n. The allowance and
        // remainOrder therefore fall together, and remainOrder does not drop below 0.
        const int32_t n = std::min(record->quantity, cap);
        if (n <= 0) continue;
        if (!bought) Notice(19);
        bought = true;
        // BuyGoods returns 0 for a rival's goods, so this sums the player's income alone, just as
        // totalPurchase counts the player's units alone.
        paid += BuyGoods(*record, n, false);
        cap -= n;
    }
    // Reported even when the player sold nothing: the count is then 0 and the money part is left
    // out.
    Notice(24, std::to_string(totalPurchase), paid > 0 ? "\n<sprite index=6> +" + std::to_string(paid) : "");
    list.AllGoodsRefresh_AfterPurchase();
    // The goods entries were rewritten just above and the fair price has not moved, so of the order
    // view's refresh only the order's own lines can have changed.
    if (order_Info) order_Info->SetText(OrderInfoText());
    MakingUIHelper::Instance().Show_RemainOrder();
    // Last, because ending the order destroys the goods and replaces the order that the lines
    // above still report on.
    if (currentOrder.remainOrder <= 0) OrderEnd();
}

// Sells from one batch and returns what the player earned, 0 for a rival's goods. With `stock` the
// whole batch goes at stockPrice, whatever BUY_quantity says, and neither remainOrder nor
// totalPurchase changes; otherwise the sale is at the batch's price and fills the order.
int32_t MarketManager::BuyGoods(GoodsInfo& goods, int32_t BUY_quantity, bool stock) {
    const bool players = goods.owner == PlayerHelper::Instance().PlayerNum;
    if (stock) {
        const int32_t q = std::max(goods.quantity, 0);
        goods.quantity = 0;
        if (!players) {
            // Widened before multiplying, so a large batch cannot overflow 32 bits; RivalGetMoney
            // then brings the sum back into range.
            RivalGetMoney(goods.owner, int64_t{q} * stockPrice);
            return 0;
        }
        PlayerGetMoney(q * stockPrice);
        return q * stockPrice;
    }
    // Kept between 0 and the stock: asking for 50 of 30 sells 30, and a negative request sells
    // nothing.
    const int32_t sold = std::max(std::min(BUY_quantity, goods.quantity), 0);
    // Only sales into an order count for the statistics: the buy-off at the end is a clearance.
    StatsHelper::Instance().CountSale(goods.owner, sold);
    int32_t money = 0;
    if (players) {
        money = sold * goods.price;
        PlayerGetMoney(money);
        totalPurchase += sold;
    } else {
        RivalGetMoney(goods.owner, int64_t{sold} * goods.price);
    }
    // A batch sold down to 0 stays in the list here. CyclicPurchase removes it with its entry
    // after the loop, and OrderEnd clears the whole list.
    goods.quantity -= sold;
    currentOrder.remainOrder -= sold;
    return money;
}

// A seller that is no longer among the rivals sells unpaid.
void MarketManager::RivalGetMoney(int32_t owner, int64_t money) {
    RivalHelper& rivals = RivalHelper::Instance();
    const int32_t at = rivals.GetRivalIndex(owner);
    if (at < 0) return;
    Rival& rival = *rivals.rivals[static_cast<size_t>(at)];
    // Added in 64 bits and then clamped, so the balance stops at the limit instead of wrapping:
    // 2,147,483,000 plus 1,000 becomes 2,147,483,647.
    rival.Money =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{rival.Money} + money, INT32_MIN, INT32_MAX));
}

// Books income and then refreshes the displays, which therefore come after both sums. It runs for
// each of the player's batches sold, so the sound is requested once per batch.
void MarketManager::PlayerGetMoney(int32_t money) {
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetMoney(ledger.Money() + static_cast<float>(money));
    // Income is added here, but the cost of calling the market in OpenYourMarket is not taken off,
    // so this is not the current balance.
    ledger.totalMoney += static_cast<float>(money);
    ledger.ResourceUIDisplay();
    SoundHelper::Instance().PlayOnce(kMoneyCue, 1.0f);
    JournalHelper& journal = JournalHelper::Instance();
    journal.MoneyInfoSet();
    journal.ScoreInfoSet();
}

// Gives every rival batch a new price. One that matches or beats `bestOverall` goes to the fair
// price; one that trails is priced so as to catch up with the leader. The player's goods are
// skipped.
void MarketManager::All_AIGoodsPriceChanger(int32_t bestOverall) {
    GoodsManager& list = GoodsManager::Instance();
    const int32_t affordable = list.GetAffordablePrice();
    const float a = static_cast<float>(affordable);
    const int32_t focus = currentOrder.currentFocus;
    const int32_t player = PlayerHelper::Instance().PlayerNum;
    engine::Random& random = Game::Current().random();
    // A copy: repricing may drop an emptied record from the list.
    const std::vector<GoodsPtr> records = list.goodsInfos;
    for (const GoodsPtr& record : records) {
        if (record->owner == player) continue;
        const int32_t q = GoodsManager::QualityOf(record->gunInfo, MakingHelper::totalGunInfo_Base, focus);
        int32_t p = affordable;
        if (GoodsManager::OverallOf(q, record->price, affordable) < bestOverall) {
            // With best 60, quality 100 and fair price 200, the formula below gives (1.2 - 0.6) *
            // 1000, about 600. The further the quality falls behind the best value, the lower the
            // price; beyond a ratio of 1.2 it would turn negative.
            const float r = random.Range(3.9f, 4.1f);
            // The price at which its overall value would match the leader's, on the cheap side.
            p = engine::Truncate((1.2f - static_cast<float>(bestOverall) / static_cast<float>(q)) *
                                 (5.0f * a));
            // A floor near a quarter of the fair price; below it the price jumps to about half.
            // With best 118, quality 100 and fair price 200 the formula gives about 20, under the
            // floor of about 50, so the price lands between 95 and 105.
            if (a / r > p) p = engine::Truncate(a / random.Range(1.9f, 2.1f));
        }
        list.PriceChange_AIGoods(p, record);
    }
}

// Clears the market in a fixed order: the remaining goods are paid for, then destroyed, then the
// order is reset. The texts and the design summary follow the reset, so they show the closed
// market.
void MarketManager::OrderEnd() {
    GoodsManager& list = GoodsManager::Instance();
    Notice(21);
    list.DetailUI_Reset();
    // Money, not units, and the player's alone, since BuyGoods returns 0 for rivals. Without any,
    // the second notice is left out.
    int32_t leftovers = 0;
    // A copy of the pointers, so the loop does not depend on the list staying unchanged while the
    // payments refresh other parts of the game.
    const std::vector<GoodsPtr> records = list.goodsInfos;
    for (const GoodsPtr& record : records)
        if (record->quantity > 0) leftovers += BuyGoods(*record, record->quantity, true);
    if (leftovers > 0) Notice(22, std::to_string(leftovers));
    list.DestroyAllGoods();
    OrderReset();
    OrderInfoRefresh();
    MakingHelper::Instance().GetGunInfo();
}

// Shows a notice and keeps its composed text in the log. `arg` and `tail` are taken by value and
// moved on, so callers can hand over temporaries.
void MarketManager::Notice(int32_t entry, std::string arg, std::string tail) {
    const NoticeLine line = NoticeLine::FromEntry(entry, std::move(arg), std::move(tail));
    AlarmHelper::Instance().NoticeCreate(line, AlarmHelper::kPopUpNone, AlarmHelper::kFromMarket);
    notices.push_back(line.Compose());
    // One line is added per call, so dropping the oldest one is enough to hold the log at
    // kNoticeLogSize.
    if (notices.size() > kNoticeLogSize) notices.erase(notices.begin());
}

int32_t MarketManager::CallMarketPrice() const {
    return CallMarketPriceFactor * GoodsManager::Instance().GetAffordablePrice();
}

// The offer needs a closed order, enough orders already opened and part of the wait already
// passed. It can begin merely because time passes, so WaitingTextsShow asks again every frame.
bool MarketManager::MarketCallOffered() const {
    return !currentOrder.open && market_time_stack >= CallMarketOrders && timer_Order >= CallMarketWait;
}

// The price is written even while the button is hidden, so the label is already right when the
// button appears.
void MarketManager::RequestMarketButtonSet() {
    if (!requestingMarketButton) return;
    requestingMarketButton->node().SetActive(MarketCallOffered());
    if (requestingMarketText)
        requestingMarketText->SetText("<#81FF6C><size=105%>" + Content(48) +
                                      "</color>\n<line-height=20%>\n<sprite index=6> " +
                                      std::to_string(CallMarketPrice()));
}

// Ends the wait early for a price. Nothing happens while an order is open or when the money does
// not suffice.
void MarketManager::OpenYourMarket() {
    if (currentOrder.open) return;
    PlayerHelper& ledger = PlayerHelper::Instance();
    const int32_t price = CallMarketPrice();
    // The player must own more than the price: with a price of 600, exactly 600 is refused and 601
    // is enough.
    if (!(ledger.Money() > static_cast<float>(price))) return;
    ledger.SetMoney(ledger.Money() - static_cast<float>(price));
    ledger.ResourceUIDisplay();
    JournalHelper::Instance().MoneyInfoSet();
    timer_Order = 0.0f;
    OrderOpen();
}

// Composes the order's text from the current order and language without touching a widget, so a
// purchase step can rewrite these lines without the rest of OrderInfoRefresh.
std::string MarketManager::OrderInfoText() const {
    const Order& o = currentOrder;
    std::string t = "<size=110%><#00FF1E>" + Content(10) + "</size></color>    " + "<size=86%><#FF75CD>" +
                    Content(17) + "</size></color> <size=93%>" +
                    Entry(TextHelper::Instance().String_ClientName, o.clientName) + "</size>" + "\n" +
                    Content(2) + "\n" + "<size=105%><#FFDC00>" + Content(11) + "</size></color>\n";
    // Counts the stats written, two to a line. With three, the break comes after the second inside
    // the loop and the check after it closes the third's line; with none, a substitute text is
    // written instead.
    int listed = 0;
    if (!o.requirement.empty()) {
        t += "<size=93%>";
        for (int k = 0; k < NumberOfRequirement && static_cast<size_t>(k) < o.requirement.size(); ++k) {
            // These two hold the order's base values, not something the client asks for, so they
            // are not listed.
            if (k == kMagazine || k == kReload) continue;
            const float r = o.requirement[static_cast<size_t>(k)];
            if (!(r > 0.0f)) continue;
            // Recoil and weight take a different closing word from the other stats.
            t += "  <#F5FF78>" + StatName(k) + "</color> " + engine::FormatMaxDecimals(r, 3) + " " +
                 Content(k == kRecoil || k == kWeight ? 13 : 12) + " ";
            if (++listed % 2 == 0) t += "\n";
        }
        t += "</size>";
        if (listed % 2 == 1) t += "\n";
    }
    if (listed == 0) t += "  " + Content(16) + "\n";
    t += Content(2) + "\n";
    if (o.currentFocus >= 0)
        t += "<size=105%><#00FFE0>" + Content(9) + "</color></size>  " + StatName(o.currentFocus) +
             " <size=90%>(" + Content(14) + ")</size>\n";
    if (o.orderQuantity >= 0)
        t += "<size=105%><#3EC7FF>" + Content(15) + "</color></size>  " + std::to_string(o.remainOrder) +
             "/" + std::to_string(o.orderQuantity);
    return t;
}

// The same label serves both states: the order's text while one is open, the countdown to the next
// otherwise.
void MarketManager::OrderInfoRefresh() {
    if (currentOrder.open) {
        if (order_Info) order_Info->SetText(OrderInfoText());
    } else {
        ShowNextOrder(true);
    }
    MakingUIHelper::Instance().Show_RemainOrder();
    MakingUIHelper::Instance().Show_AffordablePrice();
}

// Composes the waiting text and returns it; with `each` false the label is left as it is.
std::string MarketManager::ShowNextOrder(bool each) {
    const float wait = market_time_stack == 0 ? OrderCycle_First : OrderCycle;
    const std::string text = "<size=110%><#FF6651>" + Content(32) + "</size></color>   " +
                             engine::FormatMinutesSeconds(static_cast<double>(wait - timer_Order)) + "\n" +
                             Content(2) + "\n";
    if (each && order_Info) order_Info->SetText(text);
    return text;
}

// True when the label still shows what was last recorded for these values. Comparing the label's
// own text matters because OrderInfoText goes into the same label as the countdown: after such a
// write the record no longer holds and the text is made again. A missing label never matches.
bool MarketManager::ShownText::Same(const engine::Label* label, int64_t n, const std::string& c,
                                    const std::string& c2) const {
    return label && number == n && content == c && content2 == c2 && label->Text() == text;
}

void MarketManager::ShownText::Set(int64_t n, const std::string& c, const std::string& c2,
                                   const std::string& t) {
    number = n;
    content = c;
    content2 = c2;
    text = t;
}

// Runs every frame of the wait, so both texts are rebuilt only when something they show has
// changed: the whole second, the price or the language.
void MarketManager::WaitingTextsShow() {
    const float wait = market_time_stack == 0 ? OrderCycle_First : OrderCycle;
    const int64_t second = engine::SpanWholeSeconds(static_cast<double>(wait - timer_Order));
    if (!shownNextOrder_.Same(order_Info, second, Content(32), Content(2))) {
        std::string text = ShowNextOrder(true);
        if (order_Info) shownNextOrder_.Set(second, Content(32), Content(2), text);
    }
    if (!requestingMarketButton) return;
    const int64_t price = CallMarketPrice();
    if (shownMarketButton_.Same(requestingMarketText, price, Content(48), std::string())) {
        // The offer also depends on the elapsed wait, which the cached text does not reflect, so
        // the button's visibility is set even when its text is still right.
        requestingMarketButton->node().SetActive(MarketCallOffered());
        return;
    }
    RequestMarketButtonSet();
    // RequestMarketButtonSet composes the text itself, so it is read back from the label to be
    // recorded.
    if (requestingMarketText)
        shownMarketButton_.Set(price, Content(48), std::string(), requestingMarketText->Text());
}

// Places the timer, the call button and the order's text, and sizes the scrolled content to fit.
// It returns early while the width, the visible widgets and the text are unchanged, which makes it
// cheap enough for every frame. A hidden view is skipped and laid out once it is shown.
void MarketManager::LayoutOrderView() {
    if (!orderView || !order_Info || !timer_Info || !requestingMarketButton) return;
    engine::Node* content = orderView->Content();
    if (!content || !orderView->node().ActiveInHierarchy()) return;
    const float width = orderView->node().ScreenRect().w;
    const bool timer = timer_Info->node().ActiveSelf();
    const bool call = requestingMarketButton->node().ActiveSelf();
    const OrderViewKey& last = laidOutOrderView_;
    if (width == last.width && timer == last.timer && call == last.call && order_Info->Text() == last.text)
        return;
    // An order opening or ending shows the view's new text from its top.
    if (timer != last.timer || call != last.call) orderView->ScrollToTop();
    // `last` refers to this member, so the comparisons with the earlier layout must be done before
    // it is overwritten.
    laidOutOrderView_ = {width, timer, call, order_Info->Text()};

    const bool narrow = width < OrderViewStackWidth;
    if (narrow != orderViewNarrow_) {
        orderViewNarrow_ = narrow;
        // The countdown takes one line in a narrow view and two in a wide one. It is rewritten
        // after the flag is set, because it reads the flag, and before its height is measured
        // below.
        NextPurchaseInfo();
    }
    float top = kTextTop, right = kTextSide, bottom = 0.0f;
    engine::RectTransform& t = timer_Info->node().rect;
    t.size.x = narrow ? std::max(width - 2.0f * kTextSide, 0.0f) : wideTimerWidth_;
    t.size.y = narrow ? std::ceil(timer_Info->PreferredHeight()) + 2.0f : wideTimerHeight_;
    if (timer) {
        // The lowest edge taken so far. A hidden timer or button leaves it alone and so takes up
        // no room.
        bottom = t.anchoredPosition.y + t.size.y;
        if (narrow) top = bottom;
    }
    engine::RectTransform& c = requestingMarketButton->node().rect;
    c.size = narrow ? kNarrowCallSize : wideCallSize_;
    c.anchoredPosition.y = narrow ? kNarrowCallTop : wideCallTop_;
    if (call) {
        bottom = std::max(bottom, c.anchoredPosition.y + c.size.y);
        // Keeps the text clear of the button on its right: 16 + 220 + 9 = 245 pixels in place of
        // the usual 18.
        if (narrow) right = kCallSide + c.size.x + kTextSide * 0.5f;
    }
    engine::RectTransform& info = order_Info->node().rect;
    // The right margin comes before the height is measured, since the text wraps to the width this
    // leaves.
    info.offsetMax.x = -right;
    info.anchoredPosition.y = top;
    info.size.y = std::ceil(order_Info->PreferredHeight()) + 4.0f;
    // Whichever reaches lower, the text or the widgets, decides the height. Text starting at 8 and
    // 200 tall, with no widget shown, gives 208 + 6 = 214.
    content->rect.size.y = std::max(top + info.size.y, bottom) + kTextFoot;
}

// Runs every frame of an open order: the text is made again only when the whole second it shows
// changes (or the language, the view's width class, or the label was written by something else). On a
// narrow view the countdown stands on one line above the order's text.
void MarketManager::NextPurchaseInfo() {
    if (!timer_Info) return;
    const double left = static_cast<double>(CyclicTime - timer_Purchase);
    const int64_t second = engine::SpanWholeSeconds(left);
    const std::string& content = Content(18);
    // Also part of what the cache compares, so a change between narrow and wide rewrites the text
    // within the same second.
    const std::string separator = orderViewNarrow_ ? "  " : "\n";
    if (shownNextPurchase_.Same(timer_Info, second, content, separator)) return;
    std::string text = "<size=110%><#59FF40>" + content + "</color></size>" + separator +
                       engine::FormatMinutesSeconds(left);
    timer_Info->SetText(text);
    shownNextPurchase_.Set(second, content, separator, text);
}

// Writes the texts again, as after a language change. The countdown passes through its cache,
// which notices a new language because the looked-up word is among the values compared.
void MarketManager::MarketTextRefresh() {
    OrderInfoRefresh();
    NextPurchaseInfo();
    RequestMarketButtonSet();
}

}  // namespace gunworks
