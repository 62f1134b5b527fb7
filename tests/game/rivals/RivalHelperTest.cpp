#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/format/Numbers.h"
#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/rivals/RivalHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

Rival Company(int32_t type, std::array<int32_t, 3> buildings, int32_t tech = 0) {
    Rival r(1, 1.0f, type, 1.0f);
    r.OwnedBuilding = buildings;
    r.Tech = tech;
    return r;
}

TEST(RivalRules, BuildingChoiceFollowsTheProfileAfterCatchingUp) {
    struct Case {
        const char* what;
        Rival rival;
        int32_t playerLevel;
        int kind;
    };
    const Case cases[] = {
        {"no copper mine: copper first", Company(0, {0, 5, 5}), 10, 0},
        {"a fresh profile-0 rival: iron is behind (2*2 > 3*1)", Company(0, {2, 1, 2}), 0, 1},
        {"a fresh profile-1 rival: in profile, research not behind (2*2 > 2*2 is false)",
         Company(1, {2, 1, 2}), 0, 0},
        {"behind the player's firearm levels: research, beyond its profile", Company(1, {2, 1, 2}, 3), 5, 2},
        {"level with the player: the profile again", Company(1, {2, 1, 2}, 5), 5, 0},
        {"too many iron mines: copper", Company(0, {3, 3, 1}), 0, 0},
        {"copper and iron in profile, research behind it", Company(0, {3, 2, 0}), 0, 2},
        {"research behind the profile, but technology is complete", Company(0, {3, 2, 0}, 80), 0, 0},
        {"profile 1 with one research building short", Company(1, {2, 1, 1}), 0, 2},
        {"everything in profile", Company(0, {3, 2, 1}), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RivalHelper::BuildingChoice(c.rival, c.playerLevel), c.kind) << c.what;
}

TEST(RivalRules, TechnologyCostsRiseEveryEightLevels) {
    struct Case {
        int32_t tech, cost;
    };
    for (const Case& c :
         {Case{0, 500}, Case{7, 500}, Case{8, 1000}, Case{15, 1000}, Case{16, 1500}, Case{79, 5000}})
        EXPECT_EQ(RivalHelper::ResearchCost(500, c.tech), c.cost) << c.tech;
    // The average of the eight part kinds, the two utility kinds left out, in whole numbers.
    EXPECT_EQ(RivalHelper::AIResearchPrice({12, 12, 8, 8, 10, 6, 6, 6, 15, 12}), 8);
    EXPECT_EQ(RivalHelper::AIResearchPrice({500, 500, 500, 500, 500, 500, 500, 507, 9999, 9999}), 500);
    EXPECT_EQ(RivalHelper::AIResearchPrice({}), 0);
}

TEST(RivalRules, TheRequirementIsCheckedOnAllTenStatsZerosIncluded) {
    GunStats gun{};
    std::vector<float> req(10, 0.0f);
    EXPECT_TRUE(RivalHelper::MeetsRequirement(gun, req));
    gun[0] = -1.0f;  // damage below an unconstrained 0
    EXPECT_FALSE(RivalHelper::MeetsRequirement(gun, req));
    gun[0] = 0.0f;
    gun[9] = 0.5f;  // weight above an unconstrained 0
    EXPECT_FALSE(RivalHelper::MeetsRequirement(gun, req));
    req[9] = 0.5f;
    req[8] = 4.0f;
    gun[8] = 4.0f;  // reload exactly at its maximum
    EXPECT_TRUE(RivalHelper::MeetsRequirement(gun, req));
    EXPECT_FALSE(RivalHelper::MeetsRequirement(gun, std::vector<float>(9, 0.0f)));
}

// The first new game after start-up draws its rivals before any map has seeded the generator: they
// follow the clock, so two sessions do not meet the same companies, and a fixed clock repeats them.
TEST(RivalSession, TheFirstGamesRivalsFollowTheClock) {
    auto rivalsOf = [](int64_t clock) {
        HeadlessGame game(clock);
        game.Boot();
        game.RunSeconds(1.1f);
        game.StartNewGame();
        std::vector<std::pair<int32_t, float>> drawn;
        for (const RivalPtr& r : RivalHelper::Instance().rivals) drawn.push_back({r->AI_Num, r->Potential});
        return drawn;
    };
    const auto first = rivalsOf(1111);
    EXPECT_EQ(rivalsOf(1111), first);
    EXPECT_NE(rivalsOf(2222), first);
}

class RivalGameTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
        // The holds of the tutorial are the tutorial's tests.
        JournalHelper::Instance().tutorialHide = true;
    }
    RivalHelper& R() { return RivalHelper::Instance(); }
    MarketManager& M() { return MarketManager::Instance(); }
    GoodsManager& Goods() { return GoodsManager::Instance(); }
    Rival& First() { return *R().rivals.front(); }
    // Makes `n` rivals of a new game again.
    void Remake(int32_t n) {
        R().RivalReset();
        R().NumberOfRiveals = n;
        R().CreateRiveal();
    }
};

TEST_F(RivalGameTest, ANewGameHasTheRivalsOfTheSliderWithLogosOfTheirOwnAndTheirProfiles) {
    EXPECT_EQ(R().NumberOfRiveals, 3);
    const int32_t player = PlayerHelper::Instance().PlayerNum;
    struct Case {
        int32_t n, type1;
    };
    // Half the places, to the nearest with halves to the even side, are type 0.
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 3}}) {
        for (int round = 0; round < 8; ++round) {
            Remake(c.n);
            SCOPED_TRACE(std::to_string(c.n) + " rivals, round " + std::to_string(round));
            ASSERT_EQ(R().rivals.size(), static_cast<size_t>(c.n));
            std::set<int32_t> logos;
            int32_t type1 = 0;
            for (const RivalPtr& r : R().rivals) {
                EXPECT_NE(r->AI_Num, player);
                EXPECT_TRUE(logos.insert(r->AI_Num).second);
                EXPECT_GE(r->Potential, 0.8f);
                EXPECT_LE(r->Potential, 1.2f);
                EXPECT_EQ(r->Money, 1000);
                EXPECT_EQ(r->OwnedBuilding, (std::array<int32_t, 3>{2, 1, 2}));
                type1 += r->rivalType;
            }
            EXPECT_EQ(type1, c.type1);
        }
        // The list shows a row for each rival and hides the others.
        for (int i = 0; i < RivalHelper::NumberOfRows; ++i)
            EXPECT_EQ(R().rivalRows[static_cast<size_t>(i)].row->ActiveSelf(), i < c.n) << i;
    }

    // Rival power 2 gives more money and more potential: (2 - 1) * 0.2 + [0.8, 1.2].
    NewGameSetting::Instance().difficulty_RivalPower = 2.0f;
    Remake(5);
    for (const RivalPtr& r : R().rivals) {
        EXPECT_EQ(r->Money, 2000);
        EXPECT_GE(r->Potential, 1.0f);
        EXPECT_LE(r->Potential, 1.4f);
    }
    // Records that exist (a loaded game) are kept: only the list and the work fields are made again.
    const Rival before = First();
    R().CreateRiveal();
    EXPECT_EQ(First(), before);
}

// Five rivals fill the list, every row and its figures inside the panel (found in a window, where
// fixed rows ran past the panel's foot).
TEST_F(RivalGameTest, FiveRowsFitTheRivalList) {
    Remake(5);
    Tap("/InGameCanvas/Body/BottomPanel/BottomBar/MarketButton");
    Tap("/InGameCanvas/Body/BottomPanel/MarketPanel/RivalsButton");
    ASSERT_TRUE(R().rivalList->ActiveInHierarchy());
    const engine::Rect list = R().rivalList->ScreenRect();
    for (const RivalInfoButton& row : R().rivalRows) {
        ASSERT_TRUE(row.row->ActiveInHierarchy());
        const engine::Rect r = row.row->ScreenRect();
        EXPECT_GE(r.y, list.y);
        EXPECT_LE(r.y + r.h, list.y + list.h);
        const engine::Label& text = *row.content_text;
        EXPECT_LE(text.PreferredHeight() * text.FitScale(), text.node().ScreenRect().h + 0.5f) << text.Text();
        EXPECT_EQ(text.FitScale(), 1.0f) << "the figures are shown at their full size";
    }
}

// With potential 1 a profile-0 rival gathers 0.1 materials a tick before the first order; summed in
// 32-bit floats the 61st tick reaches the 6 that its first building, an iron mine, costs.
TEST_F(RivalGameTest, TheFirstBuildingComesOnTheSixtyFirstTick) {
    Rival& r = First();
    r.rivalType = 0;
    r.Potential = 1.0f;
    for (int tick = 1; tick <= 60; ++tick) R().GetResources();
    EXPECT_EQ(r.OwnedBuilding, (std::array<int32_t, 3>{2, 1, 2}));
    EXPECT_GT(r.BuildMaterials, 5.99f);
    EXPECT_LT(r.BuildMaterials, 6.0f);
    R().GetResources();
    EXPECT_EQ(r.OwnedBuilding, (std::array<int32_t, 3>{2, 2, 2}));
    EXPECT_NEAR(r.BuildMaterials, 0.1f, 1e-4f);
    // Its two copper mines gave 0.2 copper a tick, its iron mine 0.05 iron, its labs 0.2 points.
    EXPECT_NEAR(r.OwnedResource[0], 61 * 0.2f, 1e-3f);
    EXPECT_NEAR(r.OwnedResource[1], 60 * 0.05f + 0.1f, 1e-3f);
    // The row of the list shows the new mine.
    EXPECT_NE(R().rivalRows[0].content_text->Text().find(": 2\n"), std::string::npos)
        << R().rivalRows[0].content_text->Text();
}

TEST_F(RivalGameTest, ATechnologyLevelIsBoughtWithTheResearchPointsAndNotBeyondEighty) {
    Rival& r = First();
    const float price = static_cast<float>(R().ai_researchPrice);
    ASSERT_GT(price, 0.0f);
    r.OwnedResource[2] = price - 0.01f;
    R().ResearchSomething(r);
    EXPECT_EQ(r.Tech, 0);
    r.OwnedResource[2] = price;
    R().ResearchSomething(r);
    EXPECT_EQ(r.Tech, 1);
    EXPECT_FLOAT_EQ(r.OwnedResource[2], 0.0f);
    r.Tech = 80;
    r.OwnedResource[2] = 1e6f;
    R().ResearchSomething(r);
    EXPECT_EQ(r.Tech, 80);
    EXPECT_FLOAT_EQ(r.OwnedResource[2], 1e6f);
}

// The tick runs once per game second, drops the time beyond it, and waits while the tutorial holds
// the first order's timer at 210.
TEST_F(RivalGameTest, TheTickRunsEachGameSecondUnlessTheFirstOrderIsHeld) {
    Rival& r = First();
    const float start = r.BuildMaterials;
    R().Update(0.5f);
    EXPECT_EQ(r.BuildMaterials, start);
    R().Update(1.7f);  // one tick, however long the frame
    EXPECT_GT(r.BuildMaterials, start);
    EXPECT_EQ(R().timer, 0.0f);

    const float ticked = r.BuildMaterials;
    Talker& talker = Talker::Instance();
    JournalHelper::Instance().tutorialHide = false;
    talker.dialogueNum = 7.5f;
    M().timer_Order = MarketManager::TutorialOrderHold;
    R().Update(2.0f);
    EXPECT_EQ(r.BuildMaterials, ticked);
    EXPECT_TRUE(R().TickHeld());
    // Hiding the tutorial, reaching dialogue 8, or any other order timer lets it run.
    JournalHelper::Instance().tutorialHide = true;
    EXPECT_FALSE(R().TickHeld());
    JournalHelper::Instance().tutorialHide = false;
    talker.dialogueNum = 8.0f;
    EXPECT_FALSE(R().TickHeld());
    talker.dialogueNum = 7.5f;
    M().timer_Order = 209.9f;
    EXPECT_FALSE(R().TickHeld());
    R().Update(0.0f);
    EXPECT_GT(r.BuildMaterials, ticked);

    // Paused, the clock stands.
    const float paused = r.BuildMaterials;
    Main::Instance().pause = true;
    R().Update(5.0f);
    Main::Instance().pause = false;
    EXPECT_EQ(r.BuildMaterials, paused);
}

// The design search and the runs, against orders drawn from the part tables.
class RivalDesignTest : public RivalGameTest {
  protected:
    // An open order of `quantity` units whose parts come from the grades near technology level `c`.
    void Order(int32_t c, int32_t quantity, int32_t stack = 0) {
        const MakingHelper& making = MakingHelper::Instance();
        M().currentOrder = MarketManager::DrawOrder(Game::Current().random(), 7, c, quantity,
                                                    making.partsValue_New, making.partsRequried);
        M().market_time_stack = stack;
        Goods().DestroyAllGoods();
    }
    // Plenty of everything, so the run is limited by the order alone.
    void Rich(Rival& r) { r.OwnedResource = {1e5f, 1e5f, 0.0f}; }
    static int LevelOf(int32_t row) {
        return MakingHelper::Instance().partsRequried[static_cast<size_t>(row)][1];
    }
    static int TypeOf(int32_t row) {
        for (int t = 0; t < MakingHelper::NumberOfPartsType; ++t)
            if (row >= MakingHelper::PartsStartLength[t][0] &&
                row < MakingHelper::PartsStartLength[t][0] + MakingHelper::PartsStartLength[t][1])
                return t;
        return -1;
    }
    GunStats Sum(std::initializer_list<int32_t> rows) const {
        GunStats g{};
        for (int32_t row : rows)
            for (size_t i = 0; i < g.size(); ++i) g[i] += MakingHelper::Instance().partsValue_New[row][i];
        return g;
    }
};

// Every candidate list holds grades of its own type within three levels below the rival's level, and
// a run is either a design that meets the order, at a quarter of the order, or the requirement
// itself at half that.
TEST_F(RivalDesignTest, EachTechnologyLevelDesignsFromItsWindowAndMeetsTheOrderOrFallsBack) {
    struct Case {
        int32_t tech, orderLevel, quantity;
    };
    const Case cases[] = {{0, 0, 80},  {7, 0, 80},   {8, 1, 100},  {24, 3, 120}, {40, 5, 100},
                          {40, 2, 80}, {56, 7, 140}, {80, 10, 80}, {80, 8, 100}, {0, 10, 80}};
    int fallbacks = 0, designs = 0;
    for (const Case& c : cases) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE("tech " + std::to_string(c.tech) + ", order level " + std::to_string(c.orderLevel) +
                         ", round " + std::to_string(round));
            Order(c.orderLevel, c.quantity);
            Rival& r = First();
            r.Tech = c.tech;
            Rich(r);
            R().MakeGun(r, -1);
            const int t = c.tech / 8;
            const std::pair<int, const std::vector<int32_t>*> lists[] = {
                {3, &R().magazine_temp}, {2, &R().stock_temp},  {4, &R().optics_temp},
                {5, &R().grip_temp},     {6, &R().muzzle_temp}, {7, &R().auxiliary_temp}};
            for (const auto& [type, list] : lists) {
                EXPECT_LE(list->size(), static_cast<size_t>(MakingHelper::PartsStartLength[type][1]));
                for (int32_t row : *list) {
                    EXPECT_EQ(TypeOf(row), type) << row;
                    EXPECT_GE(LevelOf(row), t - 3) << row;
                    EXPECT_LE(LevelOf(row), t) << row;
                }
            }
            ASSERT_EQ(Goods().goodsInfos.size(), 1u);
            const GoodsInfo& g = *Goods().goodsInfos[0];
            EXPECT_EQ(g.owner, r.AI_Num);
            EXPECT_EQ(g.price, std::min(Goods().GetAffordablePrice(), 999));
            const auto& req = M().currentOrder.requirement;
            const auto& cost = M().currentOrder.ai_resource;
            const int32_t quarter = c.quantity / 4;
            // The fallback is the requirement itself, lighter by the allowance, at the order's costs.
            bool copy = g.gunInfo[9] == req[9] - 3.0f && g.gunInfo[10] == cost[0] && g.gunInfo[11] == cost[1];
            for (int i = 0; i < 9; ++i) copy = copy && g.gunInfo[i] == req[i];
            EXPECT_TRUE(RivalHelper::MeetsRequirement(g.gunInfo, req));
            if (copy) {
                ++fallbacks;
                EXPECT_EQ(g.quantity, engine::RoundHalfEven(static_cast<float>(quarter) * 0.5f));
            } else {
                ++designs;
                EXPECT_EQ(g.quantity, quarter);
            }
        }
    }
    // Both kinds of run come up over the table.
    EXPECT_GT(designs, 0);
    EXPECT_GT(fallbacks, 0);
}

// A rival at technology 0 cannot reach the grades of a level-10 order: it copies the requirement and
// builds half its share, 10 of an 80-unit order, 12 of a 100-unit one (12.5 to the even side).
TEST_F(RivalDesignTest, ARivalBelowTheOrderBuildsTheFallbackGunAtHalfTheRun) {
    for (const auto& [quantity, units] : {std::pair{80, 10}, std::pair{100, 12}}) {
        Order(10, quantity);
        Rival& r = First();
        Rich(r);
        const float copper = r.OwnedResource[0], iron = r.OwnedResource[1];
        R().MakeGun(r, -1);
        ASSERT_EQ(Goods().goodsInfos.size(), 1u);
        const GoodsInfo& g = *Goods().goodsInfos[0];
        EXPECT_EQ(g.gunInfo[0], M().currentOrder.requirement[0]);
        EXPECT_EQ(g.quantity, units);
        EXPECT_FLOAT_EQ(r.OwnedResource[1], iron - M().currentOrder.ai_resource[0] * units);
        EXPECT_FLOAT_EQ(r.OwnedResource[0], copper - M().currentOrder.ai_resource[1] * units);
    }
}

// The run is limited by the iron and the copper in stock: 2.5 iron at 0.5 a unit makes 5; below one
// unit's worth, or at a fair price below 1, nothing is made.
TEST_F(RivalDesignTest, TheStockLimitsTheRun) {
    Order(10, 80);
    M().currentOrder.ai_resource = {0.5f, 0.25f};
    Rival& r = First();
    r.OwnedResource = {100.0f, 2.5f, 0.0f};
    R().MakeGun(r, -1);
    ASSERT_EQ(Goods().goodsInfos.size(), 1u);
    EXPECT_EQ(Goods().goodsInfos[0]->quantity, 5);
    EXPECT_FLOAT_EQ(r.OwnedResource[1], 0.0f);
    EXPECT_FLOAT_EQ(r.OwnedResource[0], 98.75f);
    R().MakeGun(r, -1);
    EXPECT_EQ(Goods().goodsInfos.size(), 1u);
}

// Many passing combinations: the search stops at the twentieth and keeps the best of those twenty,
// though a better one comes later; from the second order on a muzzle and an auxiliary part are added.
TEST_F(RivalDesignTest, TheSearchStopsAtTheTwentiethPassingDesign) {
    Order(0, 80);
    // A requirement every gun meets.
    auto& req = M().currentOrder.requirement;
    for (int i = 0; i < 10; ++i) req[i] = MakingHelper::LowerIsBetter(i) ? 1e9f : -1e9f;
    M().currentOrder.currentFocus = 0;
    R().baseStat = Sum({0, 18, 48});
    auto rows = [](int type) {
        std::vector<int32_t> v;
        for (int32_t j = 0; j < MakingHelper::PartsStartLength[type][1]; ++j)
            v.push_back(MakingHelper::PartsStartLength[type][0] + j);
        return v;
    };
    R().stock_temp = rows(2);
    R().optics_temp = rows(4);
    R().grip_temp = rows(5);
    const size_t grips = R().grip_temp.size();

    // The first twenty in search order, and all of them.
    int32_t best20 = -1, bestAll = -1;
    GunStats design20{};
    int n = 0;
    for (int32_t s : R().stock_temp)
        for (int32_t o : R().optics_temp)
            for (int32_t g : R().grip_temp) {
                GunStats gun = R().baseStat;
                const GunStats add = Sum({s, o, g});
                for (size_t i = 0; i < gun.size(); ++i) gun[i] += add[i];
                const int32_t q = Goods().GetQuality(gun);
                if (n++ < 20 && q > best20) best20 = q, design20 = gun;
                bestAll = std::max(bestAll, q);
            }
    ASSERT_GT(bestAll, best20) << "the table must have a better design past the twentieth";
    ASSERT_GT(R().optics_temp.size() * grips, 20u);

    M().market_time_stack = 1;
    ASSERT_TRUE(R().PartsAssemble());
    for (size_t i = 0; i < design20.size(); ++i) EXPECT_FLOAT_EQ(R().totalGunInfo[i], design20[i]) << i;

    M().market_time_stack = 2;
    R().muzzle_temp = {90};
    R().auxiliary_temp = {102};
    ASSERT_TRUE(R().PartsAssemble());
    const GunStats extras = Sum({90, 102});
    for (size_t i = 0; i < design20.size(); ++i)
        EXPECT_FLOAT_EQ(R().totalGunInfo[i], design20[i] + extras[i]) << i;
}

// With no passing combination the last one tried is the design tested, and it fails; extras that
// break a design that passed turn it down too.
TEST_F(RivalDesignTest, WithNoPassingCombinationTheSearchFails) {
    Order(0, 80);
    M().currentOrder.requirement[0] = 1e6f;
    R().baseStat = Sum({0, 18, 48});
    R().stock_temp = {36, 37};
    R().optics_temp = {63};
    R().grip_temp = {81};
    M().market_time_stack = 1;
    EXPECT_FALSE(R().PartsAssemble());
    const GunStats last = Sum({0, 18, 48, 37, 63, 81});
    for (size_t i = 0; i < last.size(); ++i) EXPECT_FLOAT_EQ(R().totalGunInfo[i], last[i]) << i;

    // A weight allowance met exactly by the three parts, and broken by the auxiliary part's weight.
    auto& req = M().currentOrder.requirement;
    for (int i = 0; i < 10; ++i) req[i] = MakingHelper::LowerIsBetter(i) ? 1e9f : -1e9f;
    R().stock_temp = {36};
    req[9] = R().baseStat[9] + Sum({36, 63, 81})[9];
    EXPECT_TRUE(R().PartsAssemble());
    M().market_time_stack = 2;
    R().muzzle_temp.clear();
    R().auxiliary_temp = {102};
    ASSERT_GT(Sum({102})[9], 0.0f);
    EXPECT_FALSE(R().PartsAssemble());
}

// An 80-unit order: each rival makes up to 20 when it opens; after a step that sold 15 of a rival's
// 20 it makes up to 15 more, and a rival at its share makes none.
TEST_F(RivalDesignTest, RivalsRestockToAQuarterOfTheOrder) {
    Order(0, 80);
    for (const RivalPtr& r : R().rivals) Rich(*r);
    // A requirement any design of the window meets, so every run is a full design.
    auto& req = M().currentOrder.requirement;
    for (int i = 0; i < 10; ++i) req[i] = MakingHelper::LowerIsBetter(i) ? 1e9f : -1e9f;
    M().currentOrder.open = true;
    R().AI_Order_MakeGun(false);
    ASSERT_EQ(Goods().goodsInfos.size(), 3u);
    for (const GoodsPtr& g : Goods().goodsInfos) EXPECT_EQ(g->quantity, 20);

    Goods().goodsInfos[0]->quantity = 5;
    R().AI_Order_MakeGun(true);
    EXPECT_EQ(R().goods_exist, (std::vector<int32_t>{5, 20, 20}));
    ASSERT_EQ(Goods().goodsInfos.size(), 4u);
    EXPECT_EQ(Goods().goodsInfos[3]->owner, R().rivals[0]->AI_Num);
    EXPECT_EQ(Goods().goodsInfos[3]->quantity, 15);
}

// Rivals are paid at their asking price and get 1 a unit for their leftovers; a seller that is not
// among the rivals sells unpaid, and its units still count.
TEST_F(RivalDesignTest, TheMarketPaysTheRivalsItBuysFrom) {
    Order(0, 80);
    Rival& r = First();
    const int32_t money = r.Money;
    GunStats gun = MakingHelper::totalGunInfo_Base;
    Goods().CreateGoods(gun, 40, 10, r.AI_Num, false, -1);
    int32_t stranger = 0;
    while (stranger == PlayerHelper::Instance().PlayerNum || R().GetRivalIndex(stranger) >= 0) ++stranger;
    Goods().CreateGoods(gun, 40, 10, stranger, false, -1);
    EXPECT_EQ(M().BuyGoods(*Goods().goodsInfos[0], 6, false), 0);
    EXPECT_EQ(r.Money, money + 240);
    EXPECT_EQ(M().BuyGoods(*Goods().goodsInfos[1], 6, false), 0);
    EXPECT_EQ(M().currentOrder.remainOrder, 80 - 12);
    EXPECT_EQ(M().BuyGoods(*Goods().goodsInfos[0], 0, true), 0);
    EXPECT_EQ(r.Money, money + 244);
    EXPECT_EQ(M().currentOrder.remainOrder, 80 - 12);
}

}  // namespace
}  // namespace gunworks::testing
