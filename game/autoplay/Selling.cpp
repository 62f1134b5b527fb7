// The built-in player's guns: the design for the open order, the run, and its price on the market.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "game/autoplay/Player.h"
#include "game/ledger/PlayerHelper.h"
#include "game/making/GunpartsInfoNew.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks::autoplay {

namespace {

// Typing into an input as a person does: a press on it, the old text erased, the characters, the
// return key.
void Type(engine::TextInput& input, const std::string& text) {
    input.OnSelect();
    for (size_t n = input.Length(); n > 0 && input.Length() > 0; --n) input.Backspace();
    input.Insert(text);
    input.Submit();
}

int32_t OwnUnitsOnMarket() {
    int32_t units = 0;
    const int32_t me = PlayerHelper::Instance().PlayerNum;
    for (const GoodsPtr& g : GoodsManager::Instance().goodsInfos)
        if (g->owner == me && g->quantity > 0) units += g->quantity;
    return units;
}

int32_t ResearchCount() {
    int32_t n = 0;
    for (int32_t l : ResearchHelper::Instance().gunResearchLevel) n += l;
    return n;
}

}  // namespace

void Player::Sell(bool improve) {
    const MarketManager& market = MarketManager::Instance();
    if (!market.currentOrder.open) return;
    MakeRun(improve);
    if (improve) Reprice();
}

// The automatic design, then (for the capable player) each part type in turn swapped for the grade
// that rates best while the design still meets the order, twice over.
void Player::Design(bool improve) {
    MakingHelper& making = MakingHelper::Instance();
    making.AutoWeaponMake();
    MakingUIHelper::Instance().AutoAlarmPanelShow(false);
    if (!improve) return;
    const Order& order = MarketManager::Instance().currentOrder;
    const std::vector<int32_t>& levels = ResearchHelper::Instance().gunResearchLevel;
    const std::vector<int32_t>& policies = PolicyManager::Instance().policyNumbers;
    const float difficulty = NewGameSetting::Instance().difficulty_GunPartsPrice;

    // The chosen table row of each part type, -1 for none.
    std::array<int32_t, MakingHelper::NumberOfPartsType> chosen{};
    chosen.fill(-1);
    for (int t = 0; t < MakingHelper::NumberOfPartsType; ++t)
        for (const auto& row : *making.PartsDetailList[static_cast<size_t>(t)])
            if (row->TableRow() >= 0 && GunpartsInfoNew::RowResearched(row->TableRow()))
                chosen[t] = row->TableRow();

    auto rate = [&](const std::array<int32_t, MakingHelper::NumberOfPartsType>& rows, bool& meets) {
        std::vector<int32_t> used;
        for (int32_t r : rows)
            if (r >= 0) used.push_back(r);
        GunStats mod{};
        const GunStats info =
            MakingHelper::ComputeGunInfo(making.partsValue_New, used, levels, policies, difficulty, mod);
        const int32_t quality =
            GoodsManager::QualityOf(info, MakingHelper::totalGunInfo_Base, order.currentFocus);
        meets = MakingHelper::MeetsRequirement(info, order.requirement);
        // Metal is what limits the runs: a point of quality is worth a little of it.
        return static_cast<float>(quality) - 8.0f * (info[10] + info[11]);
    };
    bool meets = false;
    float best = rate(chosen, meets);
    if (!meets) best = -1e30f;
    for (int pass = 0; pass < 2; ++pass)
        for (int t = 0; t < MakingHelper::NumberOfPartsType; ++t) {
            const auto& start = MakingHelper::PartsStartLength[t];
            for (int32_t r = -1; r < start[1]; ++r) {
                const int32_t row = r < 0 ? -1 : start[0] + r;
                if (row >= 0 && !GunpartsInfoNew::RowResearched(row)) continue;
                auto trial = chosen;
                trial[t] = row;
                bool ok = false;
                const float v = rate(trial, ok);
                if (ok && v > best) {
                    best = v;
                    chosen = trial;
                }
            }
        }
    // The part rows moved as a player moves their sliders, type by type.
    for (int t = 0; t < MakingHelper::NumberOfPartsType; ++t) {
        making.DropDownChange_ButtonClick(t);
        const int32_t want = chosen[t];
        for (const auto& row : *making.PartsDetailList[static_cast<size_t>(t)]) {
            const int32_t first = 3 * row->gunpartsNum;
            if (want >= first && want <= first + 2) {
                if (row->TableRow() != want) row->value_changer->Set(static_cast<float>(want - first + 1));
            } else if (row->Grade() != 0) {
                row->value_changer->Set(0.0f);
            }
        }
    }
    // Should the rows disagree with the reckoning, the automatic design is the fallback.
    if (!MakingUIHelper::Instance().requirement_Meet) {
        making.AutoWeaponMake();
        MakingUIHelper::Instance().AutoAlarmPanelShow(false);
    }
}

void Player::MakeRun(bool capable) {
    const MarketManager& market = MarketManager::Instance();
    const Order& order = market.currentOrder;
    const int32_t wanted = order.remainOrder - OwnUnitsOnMarket();
    if (wanted <= 0) return;
    const PlayerHelper& ledger = PlayerHelper::Instance();
    MakingUIHelper& ui = MakingUIHelper::Instance();
    // A new order or new research: design again (the part rows keep the design between runs).
    if (designedFor_ != market.market_time_stack || designedResearch_ != ResearchCount() ||
        !ui.requirement_Meet) {
        Design(capable);
        designedFor_ = market.market_time_stack;
        designedResearch_ = ResearchCount();
    }
    if (!ui.requirement_Meet) {
        planStep = "no design meets the order";
        return;
    }
    const GunStats& design = MakingHelper::Instance().totalGunInfo;
    int32_t units = std::min(wanted, MakingUIHelper::maxQuantity);
    if (design[10] > 0.0f) units = std::min(units, static_cast<int32_t>(ledger.Iron() / design[10]));
    if (design[11] > 0.0f) units = std::min(units, static_cast<int32_t>(ledger.Copper() / design[11]));
    // A run is worth its time only when a fair share of the order is in metal.
    const int32_t least = std::min(wanted, capable ? 10 : 1);
    if (units < least || units <= 0) return;
    ButtonHelper& buttons = ButtonHelper::Instance();
    buttons.ShowPanel(3);
    const int32_t quality = GoodsManager::Instance().GetQuality(design);
    const int32_t price = capable ? PriceFor(quality, -1) : GoodsManager::Instance().GetAffordablePrice();
    Type(*ui.quantityInput, std::to_string(units));
    Type(*ui.priceInput, std::to_string(price));
    const size_t before = GoodsManager::Instance().goodsInfos.size();
    ui.MakeGun();
    if (GoodsManager::Instance().goodsInfos.size() > before) {
        ++runsMade;
        planStep = "sell";
    }
    buttons.ShowPanel(0);
}

// The highest price at which the goods still rate above the rival goods that would be bought before
// them, chosen for the most money this purchase step: leading at a lower price, or following at a
// higher one when the leaders leave enough of the order.
int32_t Player::PriceFor(int32_t quality, int32_t ownIndex) const {
    const GoodsManager& goods = GoodsManager::Instance();
    const MarketManager& market = MarketManager::Instance();
    const Order& order = market.currentOrder;
    const int32_t affordable = goods.GetAffordablePrice();
    const int32_t me = PlayerHelper::Instance().PlayerNum;
    struct Rival {
        int32_t overall;
        int32_t quality;
        int32_t quantity;
    };
    std::vector<Rival> rivals;
    int32_t own = 0;
    for (const GoodsPtr& g : goods.goodsInfos) {
        if (g->quantity <= 0) continue;
        if (g->owner == me) {
            if (g->index == ownIndex || ownIndex < 0) own += g->quantity;
            continue;
        }
        const int32_t q =
            GoodsManager::QualityOf(g->gunInfo, MakingHelper::totalGunInfo_Base, order.currentFocus);
        const int32_t o = GoodsManager::OverallOf(q, g->price, affordable);
        if (o >= MarketManager::MinOverall) rivals.push_back({o, q, g->quantity});
    }
    std::sort(rivals.begin(), rivals.end(),
              [](const Rival& a, const Rival& b) { return a.overall > b.overall; });
    const int32_t cap = std::min(order.remainOrder, order.orderQuantity / 2);
    // The highest price whose overall value reaches `target` (overall falls as the price rises).
    auto priceFor = [&](int32_t target) {
        int32_t lo = 1, hi = MakingUIHelper::maxPrice;
        if (GoodsManager::OverallOf(quality, lo, affordable) < target) return 0;
        while (lo < hi) {
            const int32_t mid = (lo + hi + 1) / 2;
            if (GoodsManager::OverallOf(quality, mid, affordable) >= target)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    if (own <= 0) own = std::max(1, order.remainOrder);
    int32_t bestPrice = std::max(1, priceFor(MarketManager::MinOverall));
    int64_t bestMoney = -1;
    int32_t ahead = 0;
    // Rank k: beat rival k (and every one after it), following the k before it.
    for (size_t k = 0; k <= rivals.size(); ++k) {
        const int32_t target = k < rivals.size() ? rivals[k].overall + (rivals[k].quality >= quality ? 1 : 0)
                                                 : MarketManager::MinOverall;
        const int32_t p = priceFor(std::max(target, MarketManager::MinOverall));
        if (p > 0) {
            const int32_t units = std::clamp(cap - ahead, 0, own);
            // Units not sold this step may sell in the next: they count for half.
            const int64_t money = int64_t{p} * (units * 2 + (own - units)) / 2;
            if (money > bestMoney) {
                bestMoney = money;
                bestPrice = p;
            }
        }
        if (k < rivals.size()) ahead += rivals[k].quantity;
    }
    return std::clamp(bestPrice, MakingUIHelper::minPrice, MakingUIHelper::maxPrice);
}

void Player::Reprice() {
    GoodsManager& goods = GoodsManager::Instance();
    const int32_t me = PlayerHelper::Instance().PlayerNum;
    // Just before the purchase step, when the rivals have moved their prices.
    const MarketManager& market = MarketManager::Instance();
    if (market.timer_Purchase < MarketManager::CyclicTime - 2.5f) return;
    std::vector<GoodsPtr> mine;
    for (const GoodsPtr& g : goods.goodsInfos)
        if (g->owner == me && g->quantity > 0) mine.push_back(g);
    if (mine.empty()) return;
    ButtonHelper& buttons = ButtonHelper::Instance();
    bool opened = false;
    for (const GoodsPtr& g : mine) {
        const int32_t quality = goods.GetQuality(g->gunInfo);
        const int32_t price = PriceFor(quality, g->index);
        if (price == g->price) continue;
        if (!opened) {
            buttons.ShowPanel(2);
            opened = true;
        }
        GoodsEntity* entry = goods.GetEntity(g->index);
        if (!entry) continue;
        goods.GoodsButton_Click(&entry->node());
        if (goods.currentSelectedGoods != g || !goods.priceInput) continue;
        Type(*goods.priceInput, std::to_string(price));
        ++repricings;
    }
    if (opened) buttons.ShowPanel(0);
}

}  // namespace gunworks::autoplay
