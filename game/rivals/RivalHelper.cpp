/*
 * Once per game second each rival saves materials, may put up one building, collects copper, iron
 * and research points and may buy one technology level. When guns are wanted for an order, MakeGun
 * turns technology into lists of candidate parts, searches them for a passing design and pays for
 * the run from the rival's stock. The candidate lists, baseStat and totalGunInfo are members that
 * the design methods share as working space, so one gun is designed at a time and the methods
 * depend on MakeGun's call order. rivals, goods_exist, rivalRows and shownFigures_ are matched by
 * position.
 */
#include "game/rivals/RivalHelper.h"

#include <algorithm>
#include <limits>

#include "engine/console/Console.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingUIHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/research/ResearchHelper.h"

namespace gunworks {

namespace {

const std::string kMarketPanel = "/InGameCanvas/Body/BottomPanel/MarketPanel";
// Must stay below kMarketPanel: globals of one source file are initialised in the order they are
// defined, and this one reads the other.
const std::string kRivalList = kMarketPanel + "/RivalList";

// An index outside the table gives a shared empty string, so a rival with an unknown logo number
// shows a blank name. The string is static because the result is returned by reference.
const std::string& Entry(const std::vector<std::string>& list, int32_t n) {
    static const std::string none;
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : none;
}

// The order of a given row of the part tables, none outside them.
bool ValidRow(int32_t row) {
    return row >= 0 && row < MakingHelper::NumberOfNewParts;
}

}  // namespace

// In the initialiser list the name outside the parentheses is the member and the one inside is the
// parameter. A rivalPower of 1.5 starts the rival with 1500 Money.
Rival::Rival(int32_t AI_Num, float Potential, int32_t rivalType, float rivalPower)
    : Money(engine::Truncate(rivalPower * 1000.0f)),
      AI_Num(AI_Num),
      Potential(Potential),
      rivalType(rivalType) {}

// Leaves the panel pointers alone, since Bind sets them. The research price stays 0 until
// SetAIResearchPrice runs.
void RivalHelper::Awake() {
    NumberOfRiveals = 0;
    rivals.clear();
    timer = 0.0f;
    goods_exist.clear();
    ai_researchPrice = 0;
}

// Looks up the nodes Row0 to Row4 and keeps plain pointers to them, which this class does not own.
// The callbacks capture this, so the helper has to outlive them.
void RivalHelper::Bind(engine::Binder& b) {
    rivalList = &b.Need<engine::Node>(kRivalList);
    for (int i = 0; i < NumberOfRows; ++i) {
        const std::string row = kRivalList + "/Rows/Row" + std::to_string(i);
        RivalInfoButton& r = rivalRows[static_cast<size_t>(i)];
        r.row = &b.Need<engine::Node>(row);
        r.logo = &b.Need<engine::Image>(row + "/Logo");
        r.content_text = &b.Need<engine::Label>(row + "/Text");
    }
    b.Wire(kMarketPanel + "/RivalsButton", [this] { RivalListShow(!rivalList->ActiveSelf()); });
    b.Wire(kRivalList + "/CloseButton", [this] { RivalListShow(false); });

    // Operations that take a rival go through At, so a wrong position typed in the console raises
    // an error instead of reading outside the list.
    b.Console()
        .ReadOnly("NumberOfAR", [] { return NumberOfAR; })
        .ReadOnly("buildingMaterialsIncrease", [] { return buildingMaterialsIncrease; })
        .ReadOnly("marketTimeStack_BM_Increase", [] { return marketTimeStack_BM_Increase; })
        .Field("price", price)
        .Field("ratio", ratio)
        .Field("RPS", RPS)
        .Field("RPS_Increase", RPS_Increase)
        .Field("NumberOfRiveals", NumberOfRiveals)
        .Field("rivalList", rivalList)
        .Field("rivalRows", rivalRows)
        .Field("rivals", rivals)
        .Operation("RivalRowsLayout", [this] { RivalRowsLayout(); })
        .Field("timer", timer)
        .Field("goods_exist", goods_exist)
        .Field("ai_researchPrice", ai_researchPrice)
        .Field("totalGunInfo", totalGunInfo)
        .Field("baseStat", baseStat)
        .Field("magazine_temp", magazine_temp)
        .Field("stock_temp", stock_temp)
        .Field("optics_temp", optics_temp)
        .Field("grip_temp", grip_temp)
        .Field("muzzle_temp", muzzle_temp)
        .Field("auxiliary_temp", auxiliary_temp)
        .Operation("CreateRiveal", [this] { CreateRiveal(); })
        .Operation("RivalReset", [this] { RivalReset(); })
        .Operation("GetResources", [this] { GetResources(); })
        .Operation("BuildSomething", [this](int32_t i) { BuildSomething(At(i)); })
        .Operation("BuildSubMethod", [this](int32_t i, int32_t num) { BuildSubMethod(At(i), num); })
        .Operation("ResearchSomething", [this](int32_t i) { ResearchSomething(At(i)); })
        .Operation("SetAIResearchPrice", [this] { SetAIResearchPrice(); })
        .Operation("RivalTextRefresh", [this] { RivalTextRefresh(); })
        .Operation("RivalDetailText", [this](int32_t i) { return RivalDetailText(At(i)); })
        .Operation("GetRivalIndex", [this](int32_t logo) { return GetRivalIndex(logo); })
        .Operation("AI_Order_MakeGun", [this](bool check) { AI_Order_MakeGun(check); })
        .Operation("MakeGun", [this](int32_t i, int32_t limit) { MakeGun(At(i), limit); })
        // Fills the candidate list of part type `type` (magazine_temp for 3, ...) and returns its length.
        .Operation("PartsRandomListSet",
                   [this](int32_t type, int32_t tech) {
                       // The list is looked up from the type, so the caller cannot pair a type
                       // with another type's list.
                       std::vector<int32_t>* list = CandidateList(type);
                       if (!list) throw engine::ConsoleError("a part type from 2 to 7", std::to_string(type));
                       PartsRandomListSet(type, *list, tech);
                       return static_cast<int32_t>(list->size());
                   })
        .Operation("StatListReset", [this] { StatListReset(); })
        .Operation("PartsAssemble", [this] { return PartsAssemble(); })
        .Operation("PartsAssemble_Sub", [this](int32_t stock, int32_t optics,
                                               int32_t grip) { PartsAssemble_Sub(stock, optics, grip); })
        .Operation("PartsAssemble_MuzzleAndAux", [this] { PartsAssemble_MuzzleAndAux(); })
        .Operation("PartsRequireCheck", [this] { return PartsRequireCheck(); })
        .Operation("PartsRandom", [this](int32_t row) { PartsRandom(row); })
        .Operation("BaseStatSet", [this] { BaseStatSet(); })
        .Operation("TickHeld", [this] { return TickHeld(); })
        .Operation("RivalListShow", [this](bool show) { RivalListShow(show); });
}

Rival& RivalHelper::At(int32_t position) {
    // The size is widened to a signed type before 1 is subtracted; an empty list therefore reports
    // "0 to -1" and not a huge wrapped number.
    if (position < 0 || static_cast<size_t>(position) >= rivals.size())
        throw engine::ConsoleError(
            "a rival from 0 to " + std::to_string(static_cast<int64_t>(rivals.size()) - 1),
            std::to_string(position));
    return *rivals[static_cast<size_t>(position)];
}

// The pairs of type and list must match the PartsRandomListSet calls in MakeGun, or a list filled
// from the console would hold rows of another part.
std::vector<int32_t>* RivalHelper::CandidateList(int type) {
    switch (type) {
        case 2:
            return &stock_temp;
        case 3:
            return &magazine_temp;
        case 4:
            return &optics_temp;
        case 5:
            return &grip_temp;
        case 6:
            return &muzzle_temp;
        case 7:
            return &auxiliary_temp;
        default:
            return nullptr;
    }
}

// ---- The rivals of a game ----

void RivalHelper::CreateRiveal() {
    // A count of 0 leaves the records, the price and the rows as they are.
    if (NumberOfRiveals <= 0) return;
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const auto logos = static_cast<int32_t>(ledger.Logos.size());
    // Each rival needs a logo of its own that is not the player's: a count beyond the logos (a
    // console or a damaged save) would never finish drawing, so it stops at what the logos allow.
    const int32_t others = logos - (ledger.PlayerNum >= 0 && ledger.PlayerNum < logos ? 1 : 0);
    // With 4 logos, one of them the player's, 3 are left, so a count of 9 becomes min(9, 5, 3) =
    // 3.
    NumberOfRiveals = std::min({NumberOfRiveals, static_cast<int32_t>(NumberOfRows), std::max(others, 0)});
    const int32_t n = NumberOfRiveals;
    if (n <= 0) return;

    goods_exist.assign(static_cast<size_t>(n), 0);
    // Needed before the first tick: at a price of 0 ResearchCost is 0 too, and each rival would
    // gain a level every tick for nothing.
    SetAIResearchPrice();

    // Loaded records are kept as they are; only an empty list is filled with new rivals.
    if (rivals.empty()) {
        engine::Random& random = Game::Current().random();
        std::vector<int32_t> kept;
        // Draws again whenever the logo is the player's or already taken. The loop can end only
        // because n was limited above to the logos that are free.
        while (static_cast<int32_t>(kept.size()) < n) {
            const int32_t d = random.Range(0, logos);
            if (d != ledger.PlayerNum && std::find(kept.begin(), kept.end(), d) == kept.end())
                kept.push_back(d);
        }
        // Places for each profile: half the rivals to the nearest, a half to the even side, are type 0.
        int32_t a = engine::RoundHalfEven(static_cast<float>(n) * 0.5f);
        // Five rivals give 2.5, rounded to the even 2, so a = 2 and b = 3. Three give 1.5, also
        // rounded to 2, so a = 2 and b = 1. A single rival gives 0.5, rounded to 0, and is of type
        // 1.
        int32_t b = n - a;
        const float power = NewGameSetting::Instance().difficulty_RivalPower;
        for (int32_t i = 0; i < n; ++i) {
            // The wish is an even draw between the two types; once the wished type has no places
            // left, the other is taken. The places add up to n, so one is left for each rival.
            const int32_t wish = random.Range(0, 2);
            int32_t type = 0;
            if (wish == 1)
                type = b > 0 ? 1 : 0;
            else
                type = a > 0 ? 0 : 1;
            (type == 0 ? a : b) -= 1;
            // A power of 1.5 adds 0.1 to a draw around 1, so the result lies between about 0.9 and
            // 1.3.
            const float potential = (power - 1.0f) * 0.2f + random.Range(0.8f, 1.2f);
            rivals.push_back(std::make_shared<Rival>(kept[static_cast<size_t>(i)], potential, type, power));
        }
    }

    // Runs over every row, not just the first n, so rows left from a game with more rivals are
    // hidden.
    for (int i = 0; i < NumberOfRows; ++i) {
        RivalInfoButton& row = rivalRows[static_cast<size_t>(i)];
        // The record is checked as well as the count, because a kept list can be shorter than
        // NumberOfRiveals.
        const bool shown = i < n && static_cast<size_t>(i) < rivals.size();
        if (row.row) row.row->SetActive(shown);
        if (!shown) continue;
        const Rival& rival = *rivals[static_cast<size_t>(i)];
        if (row.logo && rival.AI_Num >= 0 && rival.AI_Num < logos)
            row.logo->sprite = ledger.Logos[static_cast<size_t>(rival.AI_Num)];
        if (row.content_text) row.content_text->SetText(RivalDetailText(rival));
        // Remembers what the text was written from, so RefreshRows(false) leaves the row alone
        // until a figure changes.
        shownFigures_[static_cast<size_t>(i)] = {rival.AI_Num, rival.Tech, rival.OwnedBuilding[0],
                                                 rival.OwnedBuilding[1], rival.Money};
    }
}

void RivalHelper::RivalReset() {
    rivals.clear();
    NumberOfRiveals = 0;
    goods_exist.clear();
    timer = 0.0f;
    // The default figures carry logo -1, which no drawn rival has, so the first refresh of the
    // next game does not mistake a row for an unchanged one.
    shownFigures_ = {};
    for (RivalInfoButton& row : rivalRows)
        if (row.row) row.row->SetActive(false);
    RivalListShow(false);
}

// All texts are rewritten before the panel appears, and the rows are placed from the height
// measured at each opening. Before Bind there is no panel and the call does nothing.
void RivalHelper::RivalListShow(bool show) {
    if (!rivalList) return;
    if (show) RivalTextRefresh();
    rivalList->SetActive(show);
    if (show) RivalRowsLayout();
}

void RivalHelper::RivalRowsLayout() {
    int shown = 0;
    engine::Node* rows = nullptr;
    for (const RivalInfoButton& row : rivalRows)
        if (row.row) {
            // The rows are taken to share one parent; its height is what they divide.
            rows = row.row->Parent();
            if (row.row->ActiveSelf()) ++shown;
        }
    if (!rows || shown == 0) return;
    const float height = rows->ScreenRect().h;
    // Examples: a height of 600 gives 6, limited to 5 parts; 450 with three rows shown gives 4
    // parts; 250 with four rows shown gives 2, raised to 4 so that all fit. Since at least one row
    // is shown here, the lower limit is never 0.
    const int parts = std::clamp(static_cast<int>(height / RivalRowMinimum), shown, NumberOfRows);
    int at = 0;
    for (const RivalInfoButton& row : rivalRows) {
        if (!row.row || !row.row->ActiveSelf()) continue;
        // Position counts shown rows only, so a hidden row leaves no gap.
        row.row->rect.anchorMin.y = static_cast<float>(at) / static_cast<float>(parts);
        row.row->rect.anchorMax.y = static_cast<float>(at + 1) / static_cast<float>(parts);
        ++at;
    }
}

// ---- The one-second tick ----

void RivalHelper::Update(float frameSeconds) {
    const Main& main = Main::Instance();
    if (main.loading || main.pause || main.gameSpeed == 0.0f) return;
    // Real time is scaled by the game speed: at speed 2 a tick comes about every half second.
    timer += frameSeconds * main.gameSpeed;
    // Checked after the timer has grown, so time goes on adding up during the hold and the first
    // tick can come in the very frame that ends it.
    if (TickHeld()) return;
    // Time beyond the second is dropped: at most one tick a frame.
    if (timer >= 1.0f) {
        // A timer of 1.3 goes back to 0, not to 0.3.
        timer = 0.0f;
        GetResources();
    }
}

// The rivals wait while the tutorial holds the first order's timer, so they gain nothing on a player
// who is still learning.
bool RivalHelper::TickHeld() const {
    return MarketManager::Instance().FirstOrderHeld();
}

void RivalHelper::GetResources() {
    // The growth factor of all income. With s = 4 a rival of Potential 1 gets 0.1 + 0.05 * 4 = 0.3
    // materials, and each copper mine yields 0.1 + 0.005 * 4 = 0.12 copper.
    const float s = static_cast<float>(MarketManager::Instance().market_time_stack);
    // A copy of the handles: nothing in the tick adds or removes rivals, but a refresh may run.
    for (const RivalPtr& r : rivals) {
        Rival& rival = *r;
        rival.BuildMaterials +=
            (buildingMaterialsIncrease + marketTimeStack_BM_Increase * s) * rival.Potential;
        // Comes after the materials and before the yield: this tick's materials can pay for the
        // building, and a new building already produces in this tick.
        BuildSomething(rival);
        for (size_t k = 0; k < NumberOfAR; ++k)
            rival.OwnedResource[k] +=
                (RPS[k] + RPS_Increase[k] * s) * static_cast<float>(rival.OwnedBuilding[k]);
        // Runs last, so the points earned in this tick count towards the level.
        ResearchSomething(rival);
    }
}

// Compares the mines with the profile by cross-multiplying, which needs no division and so no care
// for zero counts or rounding; 64 bits hold the products of the largest counts. A new rival has 2,
// 1 and 2 buildings: type 0 compares 2 * 2 with 3 * 1 and goes for iron, while type 1 finds 1 * 2
// equal to 2 * 1, has enough research buildings and goes for copper.
int RivalHelper::BuildingChoice(const Rival& rival, int32_t playerLevel) {
    const auto& b = rival.OwnedBuilding;
    const int32_t* r = ratio[rival.rivalType == 1 ? 1 : 0];
    const int64_t copper = b[0], iron = b[1], lab = b[2];
    // Comes before the catch-up rule, so a rival without a copper mine gets one even when it
    // trails the player.
    if (copper <= 0) return 0;
    // Behind the player's firearm research: catch up first.
    if (rival.Tech < playerLevel) return 2;
    if (r[1] * copper > r[0] * iron) return 1;
    if (r[1] * copper < r[0] * iron) return 0;
    // Reached only when copper and iron mines match the profile exactly. At the highest technology
    // this rule asks for no more research buildings.
    if (r[2] * copper > r[0] * lab && rival.Tech < MaxTech) return 2;
    return 0;
}

void RivalHelper::BuildSomething(Rival& rival) {
    BuildSubMethod(rival, BuildingChoice(rival, ResearchHelper::Instance().GetFirearmResearchLevel()));
}

void RivalHelper::BuildSubMethod(Rival& rival, int num) {
    // The number can also come from the console, so a kind outside 0..2 is ignored before it is
    // used as an index.
    if (num < 0 || num >= NumberOfAR) return;
    const auto k = static_cast<size_t>(num);
    // Not enough materials: the choice is made again next tick.
    if (!(rival.BuildMaterials >= price[k])) return;
    // One building per call, and the rest stays saved: 3.2 materials less a copper mine at 3 leave
    // 0.2.
    rival.BuildMaterials -= price[k];
    // The count stops at the largest value, because a signed overflow is undefined behaviour.
    if (rival.OwnedBuilding[k] < std::numeric_limits<int32_t>::max()) ++rival.OwnedBuilding[k];
    RefreshRows(false);
    // The rivals' mines move the market's fair price.
    MakingUIHelper::Instance().Show_AffordablePrice();
}

// The price rises by one base price every eight levels: with a base of 500, levels 0 to 7 cost 500
// each, and at tech 17 the cost is 500 * (17 / 8 + 1) = 1500. The product is formed in 64 bits and
// then limited, so it cannot overflow.
int32_t RivalHelper::ResearchCost(int32_t aiResearchPrice, int32_t tech) {
    const int64_t cost = int64_t{aiResearchPrice} * (tech / 8 + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, std::numeric_limits<int32_t>::max()));
}

void RivalHelper::ResearchSomething(Rival& rival) {
    const auto cost = static_cast<float>(ResearchCost(ai_researchPrice, rival.Tech));
    // Buys at most one level per call; points left over are kept for the next one.
    if (rival.OwnedResource[2] >= cost && rival.Tech < MaxTech) {
        rival.OwnedResource[2] -= cost;
        ++rival.Tech;
    }
    // Called even when no level was bought, so a changed Money figure reaches its row at the next
    // tick.
    RefreshRows(false);
}

int32_t RivalHelper::AIResearchPrice(const std::vector<int32_t>& prices_gun) {
    // The two utility kinds at the end do not unlock parts.
    const auto l = static_cast<int64_t>(prices_gun.size());
    // With exactly two prices the division below would be by zero.
    if (l <= 2) return 0;
    int64_t sum = 0;
    for (int64_t i = 0; i <= l - 3; ++i) sum += prices_gun[static_cast<size_t>(i)];
    // Example: prices 100, 200, 300, 400, 50, 60 leave out the last two and give 1000 / 4 = 250.
    return static_cast<int32_t>(sum / (l - 2));
}

void RivalHelper::SetAIResearchPrice() {
    const auto& p = ResearchHelper::Instance().prices_gun;
    ai_researchPrice = AIResearchPrice(std::vector<int32_t>(p.begin(), p.end()));
}

// Rewrites every row whatever its figures, which is needed when only the text tables have changed,
// as the comparison in RefreshRows cannot see that.
void RivalHelper::RivalTextRefresh() {
    RefreshRows(true);
}

void RivalHelper::RefreshRows(bool force) {
    // While a count has been set but CreateRiveal has not yet made the records, the two differ and
    // no row is written.
    if (static_cast<int32_t>(rivals.size()) != NumberOfRiveals) return;
    const size_t n = std::min(rivals.size(), static_cast<size_t>(NumberOfRows));
    for (size_t i = 0; i < n; ++i) {
        const Rival& r = *rivals[i];
        const RowFigures now{r.AI_Num, r.Tech, r.OwnedBuilding[0], r.OwnedBuilding[1], r.Money};
        if (!force && shownFigures_[i] == now) continue;
        shownFigures_[i] = now;
        if (engine::Label* text = rivalRows[i].content_text) text->SetText(RivalDetailText(r));
    }
}

// Each rival figure used here must also be in RowFigures. One added only here would go stale on
// screen, since its change would not cause a rewrite.
std::string RivalHelper::RivalDetailText(const Rival& rival) const {
    const TextHelper& text = TextHelper::Instance();
    std::string t;
    t.reserve(160);
    t += "<#FFD607><size=115%>";
    // The logo number is the index, so the company names must be in the order of the logos.
    t += Entry(text.String_CoName, rival.AI_Num);
    t += "</size></color>\n";
    t += Entry(text.String_Content, 5);
    t += ": ";
    t += std::to_string(rival.Tech);
    t += "\n";
    t += Entry(text.String_BuildingName, 2);
    t += ": ";
    t += std::to_string(rival.OwnedBuilding[0]);
    t += "   ";
    t += Entry(text.String_BuildingName, 3);
    t += ": ";
    t += std::to_string(rival.OwnedBuilding[1]);
    t += "\n";
    t += Entry(text.String_Content, 51);
    t += ": ";
    t += std::to_string(rival.Money);
    t += " <sprite index=6>";
    return t;
}

int32_t RivalHelper::GetRivalIndex(int32_t LogoNum) const {
    for (size_t i = 0; i < rivals.size(); ++i)
        if (rivals[i]->AI_Num == LogoNum) return static_cast<int32_t>(i);
    return -1;
}

// ---- Guns for the order ----

void RivalHelper::AI_Order_MakeGun(bool check) {
    // The copied handles share ownership, so each record stays alive through the loop even if
    // rivals changes while goods are created.
    const std::vector<RivalPtr> list = rivals;
    if (!check) {
        for (const RivalPtr& r : list) MakeGun(*r, -1);
        return;
    }
    // Counted afresh on every check, adding up all goods of the same owner.
    goods_exist.assign(static_cast<size_t>(std::max(NumberOfRiveals, 0)), 0);
    const size_t n = std::min(goods_exist.size(), list.size());
    for (const GoodsPtr& g : GoodsManager::Instance().goodsInfos)
        for (size_t j = 0; j < n; ++j)
            if (list[j]->AI_Num == g->owner) goods_exist[j] += g->quantity;
    // A quarter of the order, cut to a whole number: 1000 units give 250, and 3 units give 0, in
    // which case no rival builds.
    const int32_t share = engine::Truncate(
        static_cast<float>(MarketManager::Instance().currentOrder.orderQuantity) * 0.5f * 0.5f);
    // A rival with 180 units against a share of 250 gets a limit of 70. The limit passed here is
    // at least 1, so MakeGun never takes it for the -1 that stands for a quarter of the order.
    for (size_t j = 0; j < n; ++j)
        if (goods_exist[j] < share) MakeGun(*list[j], share - goods_exist[j]);
}

void RivalHelper::MakeGun(Rival& rival, int32_t limit) {
    const Order& order = MarketManager::Instance().currentOrder;
    // Only an open order says what to build.
    if (!order.open || order.requirement.size() < MakingHelper::NumberOfPartsDetail ||
        order.ai_resource.size() < 2)
        return;
    GoodsManager& goods = GoodsManager::Instance();
    const int32_t affordable = goods.GetAffordablePrice();
    // One grade for every eight levels: tech 23 gives 2 and tech 80 gives 10.
    const int32_t t = std::clamp(rival.Tech, 0, MaxTech) / 8;

    // Must come before StatListReset, which picks from this list; otherwise it would use the
    // magazines of the rival designed before.
    PartsRandomListSet(3, magazine_temp, t);
    StatListReset();
    PartsRandomListSet(2, stock_temp, t);
    PartsRandomListSet(4, optics_temp, t);
    PartsRandomListSet(5, grip_temp, t);
    PartsRandomListSet(6, muzzle_temp, t);
    PartsRandomListSet(7, auxiliary_temp, t);

    const bool ok = PartsAssemble();
    if (!ok) {
        // A rival that finds no passing design builds a copy of the requirement, at half the run.
        for (int i = 0; i < 9; ++i)
            totalGunInfo[static_cast<size_t>(i)] = order.requirement[static_cast<size_t>(i)];
        totalGunInfo[9] = order.requirement[9] - MarketManager::baseWeight;
        // Slots 10 and 11 are iron and copper per unit, the reverse of OwnedResource, where 0 is
        // copper and 1 is iron.
        totalGunInfo[10] = order.ai_resource[0];
        totalGunInfo[11] = order.ai_resource[1];
    }

    // A cost of 0 or less per unit does not limit the run and takes nothing from the stock.
    const float ironCost = totalGunInfo[10], copperCost = totalGunInfo[11];
    auto units = [](float stock, float cost) {
        return cost > 0.0f ? engine::Truncate(stock / cost) : std::numeric_limits<int32_t>::max();
    };
    // The scarcer metal decides: 40 iron at 4 a unit allows 10, 90 copper at 3 allows 30, so n is
    // 10.
    int32_t n = std::min(units(rival.OwnedResource[1], ironCost), units(rival.OwnedResource[0], copperCost));
    int32_t cap =
        limit >= 1 ? limit : engine::Truncate(static_cast<float>(order.orderQuantity) * 0.5f * 0.5f);
    // A cap of 250 becomes 125 and a cap of 25 becomes 12, as halves go to the even side. A cap of
    // 1 becomes 0, and nothing is built.
    if (!ok) cap = engine::RoundHalfEven(static_cast<float>(cap) * 0.5f);
    n = std::min(n, cap);

    // A negative cost counts as 0, so building cannot add to the stock.
    const float iron = std::max(ironCost, 0.0f) * static_cast<float>(n);
    const float copper = std::max(copperCost, 0.0f) * static_cast<float>(n);
    // The stock is compared again because the float division can round up to a whole unit that the
    // stock does not quite cover. Returning here takes nothing from the rival.
    if (rival.OwnedResource[1] < iron || affordable < 1 || n < 1 || rival.OwnedResource[0] < copper) return;
    rival.OwnedResource[1] -= iron;
    rival.OwnedResource[0] -= copper;
    goods.CreateGoods(totalGunInfo, std::min(affordable, 999), n, rival.AI_Num, false, -1);
}

// Collects the rows of one part type whose grade suits the technology, then shuffles them. The
// shuffle matters because PartsAssemble stops after SearchStop passing designs; in a fixed order
// the same rows would be favoured every time.
void RivalHelper::PartsRandomListSet(int type, std::vector<int32_t>& temp, int32_t tech) {
    temp.clear();
    if (type < 0 || type >= MakingHelper::NumberOfPartsType) return;
    const auto& required = MakingHelper::Instance().partsRequried;
    const int32_t first = MakingHelper::PartsStartLength[type][0];
    const int32_t count = MakingHelper::PartsStartLength[type][1];
    for (int32_t j = first + count - 1; j >= first; --j) {
        const int32_t level = required[static_cast<size_t>(j)][1];
        // The window is four grades wide: tech 5 takes grades 2 to 5, while tech 1 takes
        // everything up to 1.
        if (level >= tech - 3 && level <= tech) temp.push_back(j);
    }
    engine::Random& random = Game::Current().random();
    // For four rows p runs 3, 2, 1, and each is swapped with a position from 0 to p, itself
    // included. A list of none or one skips the loop.
    for (size_t p = temp.size(); p-- > 1;) {
        const auto k = static_cast<size_t>(random.Range(0, static_cast<int32_t>(p) + 1));
        std::swap(temp[k], temp[p]);
    }
}

void RivalHelper::StatListReset() {
    totalGunInfo = {};
    // The first two entries are the receiver and barrel rows of the order, so every rival starts
    // from the same two.
    const auto& rows = MarketManager::Instance().currentOrder.requirement_PartsNum;
    // An order that found no receiver or barrel grade stores row 0, which is used as stored.
    for (size_t t = 0; t < 2 && t < rows.size(); ++t) PartsRandom(rows[t]);
    // With no magazine grade in the rival's window the gun has none and the search cannot pass.
    if (!magazine_temp.empty()) {
        // One magazine is drawn for the whole design; the search does not vary it.
        const int32_t at = Game::Current().random().Range(0, static_cast<int32_t>(magazine_temp.size()));
        PartsRandom(magazine_temp[static_cast<size_t>(at)]);
    }
    // Saved once the fixed parts are summed. PartsAssemble_Sub goes back to this for each
    // combination.
    baseStat = totalGunInfo;
}

// Tries butt, optics and grip combinations in the shuffled order and keeps the positions of the
// one with the best quality. On return totalGunInfo holds the chosen design.
bool RivalHelper::PartsAssemble() {
    const GoodsManager& goods = GoodsManager::Instance();
    const bool extras = MarketManager::Instance().market_time_stack >= 2;
    bool found = false;
    int32_t best = 0;
    int bs = 0, bo = 0, bg = 0;
    int32_t counter = 0;
    const int ns = static_cast<int>(stock_temp.size());
    const int no = static_cast<int>(optics_temp.size());
    const int ng = static_cast<int>(grip_temp.size());
    for (int s = 0; s < ns; ++s) {
        for (int o = 0; o < no; ++o) {
            for (int g = 0; g < ng; ++g) {
                PartsAssemble_Sub(s, o, g);
                if (!PartsRequireCheck()) continue;
                const int32_t q = goods.GetQuality(totalGunInfo);
                // The first passing design is taken whatever its quality, even 0 or less. On a tie
                // the earlier one stays.
                if (!found || q > best) {
                    found = true;
                    best = q;
                    bs = s, bo = o, bg = g;
                }
                // Enough choice: the best of the first twenty passing designs.
                if (++counter >= SearchStop) {
                    // totalGunInfo holds the combination tried last, so the best one is put
                    // together again from its positions.
                    PartsAssemble_Sub(bs, bo, bg);
                    if (extras) PartsAssemble_MuzzleAndAux();
                    return true;
                }
            }
        }
    }
    if (found) PartsAssemble_Sub(bs, bo, bg);
    // If nothing passed, totalGunInfo still holds the last combination tried, or the fixed parts
    // alone when a list was empty. The extras are added to that, and the check below judges the
    // sum.
    if (extras) PartsAssemble_MuzzleAndAux();
    // Extras that break the requirement turn the design down.
    return PartsRequireCheck();
}

void RivalHelper::PartsAssemble_Sub(int stock, int optics, int grip) {
    // Starts from the saved sum instead of taking the previous parts off, so no float error builds
    // up over many combinations.
    BaseStatSet();
    auto add = [this](const std::vector<int32_t>& list, int at) {
        // A position outside the list adds nothing, so the gun simply goes without that part.
        if (at >= 0 && static_cast<size_t>(at) < list.size()) PartsRandom(list[static_cast<size_t>(at)]);
    };
    add(stock_temp, stock);
    add(optics_temp, optics);
    add(grip_temp, grip);
}

// Adds one random row of each kind on top of the current sum. It has to follow PartsAssemble_Sub,
// which would wipe the extras out.
void RivalHelper::PartsAssemble_MuzzleAndAux() {
    engine::Random& random = Game::Current().random();
    for (const std::vector<int32_t>* list : {&muzzle_temp, &auxiliary_temp}) {
        if (list->empty()) continue;
        PartsRandom((*list)[static_cast<size_t>(random.Range(0, static_cast<int32_t>(list->size())))]);
    }
}

bool RivalHelper::MeetsRequirement(const GunStats& gun, const std::vector<float>& requirement) {
    // A requirement with too few entries is never met, which also keeps the loop inside the
    // vector.
    if (requirement.size() < static_cast<size_t>(MakingHelper::NumberOfPartsDetail)) return false;
    for (int i = 0; i < MakingHelper::NumberOfPartsDetail; ++i) {
        // Equal values pass. Where higher is better, 29 against a required 30 fails; where lower
        // is better, 6 against 5 fails.
        const float r = requirement[static_cast<size_t>(i)], v = gun[static_cast<size_t>(i)];
        // Zeros are compared too: an unconstrained stat must not be on the wrong side of 0.
        if (MakingHelper::LowerIsBetter(i) ? r < v : r > v) return false;
    }
    return true;
}

bool RivalHelper::PartsRequireCheck() const {
    return MeetsRequirement(totalGunInfo, MarketManager::Instance().currentOrder.requirement);
}

// Draws nothing itself: it adds the given row to the design, and the caller has made any random
// choice.
void RivalHelper::PartsRandom(int32_t partsNum) {
    if (!ValidRow(partsNum)) return;
    const GunStats& row = MakingHelper::Instance().partsValue_New[static_cast<size_t>(partsNum)];
    // Covers every slot, so the iron and copper costs in 10 and 11 add up along with the
    // performance stats.
    for (size_t i = 0; i < totalGunInfo.size(); ++i) totalGunInfo[i] += row[i];
}

void RivalHelper::BaseStatSet() {
    totalGunInfo = baseStat;
}

}  // namespace gunworks
