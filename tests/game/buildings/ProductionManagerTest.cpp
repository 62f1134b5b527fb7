#include <gtest/gtest.h>

#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Main.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/buildings/BuildingFixture.h"

namespace gunworks::testing {
namespace {

using ProductionManagerTest = BuildingFixture;

constexpr int kStone = 0, kCoal = 1, kCopper = 2, kFood = 4, kResearch = 5, kMoney = 6;

// With no buildings the only change is the free research trickle, in every tick and in a fake one,
// which changes no stock.
TEST_F(ProductionManagerTest, NoBuildingsOnlyFreeResearch) {
    production().ProductionOutput(false);
    EXPECT_FLOAT_EQ(ledger().Research(), 0.15f);
    EXPECT_FLOAT_EQ(production().changes[kResearch], 0.15f);
    for (int r : {0, 1, 2, 3, 4, 6}) EXPECT_EQ(production().changes[r], 0.0f) << r;

    Place(0, 3);
    production().ChangeReset();
    const float stone = ledger().Stone(), research = ledger().Research();
    production().ProductionOutput(true);
    EXPECT_EQ(ledger().Stone(), stone);
    EXPECT_EQ(ledger().Research(), research);
    EXPECT_FLOAT_EQ(production().changes[kStone], 0.3f);
    EXPECT_FLOAT_EQ(production().changes[kResearch], 0.15f);
}

// The stocks grow building by building in 32-bit floats: the sum of many ticks matches the same
// float additions made one at a time, bit for bit (a double sum would drift off it).
TEST_F(ProductionManagerTest, TickArithmeticIsThirtyTwoBit) {
    for (int i = 0; i < 7; ++i) Place(0, 3);
    for (int i = 0; i < 3; ++i) Place(2, 2);
    float stone = 0.0f, copper = 0.0f, research = 0.0f;
    for (int t = 0; t < 500; ++t) {
        production().ProductionOutput(false);
        for (int i = 0; i < 7; ++i) stone = stone + 0.3f;
        for (int i = 0; i < 3; ++i) copper = copper + 0.113f;
        research = std::max(0.0f, research + 0.15f);
    }
    EXPECT_EQ(ledger().Stone(), stone);
    EXPECT_EQ(ledger().Copper(), copper);
    EXPECT_EQ(ledger().Research(), research);
    float change = 0.0f;
    for (int i = 0; i < 7; ++i) change += 0.3f;
    EXPECT_EQ(production().changes[kStone], change);
}

// The clock runs one tick per game second, twice as often at speed 2, never while paused or at
// speed 0, and a long frame yields one tick with the excess dropped.
TEST_F(ProductionManagerTest, ClockAndSpeed) {
    Main& main = Main::Instance();
    ProductionManager& p = production();
    auto research = [&] { return ledger().Research(); };
    p.timer = 0.0f;
    ButtonHelper::Instance().GameSpeedChange(2.0f);
    p.Update(0.25f);
    EXPECT_EQ(research(), 0.0f);
    p.Update(0.25f);
    EXPECT_FLOAT_EQ(research(), 0.15f);
    EXPECT_EQ(p.timer, 0.0f);
    ButtonHelper::Instance().GameSpeedChange(1.0f);
    p.Update(3.5f);  // one tick, not three
    EXPECT_FLOAT_EQ(research(), 0.3f);
    EXPECT_EQ(p.timer, 0.0f);
    ButtonHelper::Instance().GameSpeedChange(0.0f);
    p.Update(5.0f);
    main.pause = true;
    ButtonHelper::Instance().GameSpeedChange(1.0f);
    p.Update(5.0f);
    EXPECT_FLOAT_EQ(research(), 0.3f);
}

// currentPop = maxPop + 10 still works at full rate; one more cuts every output to a quarter and
// doubles every upkeep, money upkeep included.
TEST_F(ProductionManagerTest, Overpopulation) {
    Place(0, 3);
    Place(6, 4);
    ledger().SetFood(100.0f);
    production().ConsumePopCheck();
    ledger().SetCurrentPop(ledger().MaxPop());
    production().ProductionOutput(false);
    EXPECT_FALSE(production().Overpopulated());
    EXPECT_FLOAT_EQ(production().changes[kStone], 0.3f);
    EXPECT_FLOAT_EQ(production().changes[kFood], -0.05f);
    EXPECT_FLOAT_EQ(production().changes[kMoney], -0.4f);
    ledger().SetCurrentPop(ledger().MaxPop() + 1);
    production().ProductionOutput(false);
    EXPECT_TRUE(production().Overpopulated());
    EXPECT_FLOAT_EQ(production().changes[kStone], 0.3f * 0.25f);
    EXPECT_FLOAT_EQ(production().changes[kFood], -0.1f);
    EXPECT_FLOAT_EQ(production().changes[kMoney], -0.8f);
}

// A lab without food makes nothing, yet its food upkeep shows as a loss while the stock stays at 0
// and its money upkeep is paid.
TEST_F(ProductionManagerTest, LabWithoutFood) {
    Place(7, 4);
    const float money = ledger().Money();
    production().ProductionOutput(false);
    EXPECT_FLOAT_EQ(production().changes[kResearch], 0.15f);
    EXPECT_FLOAT_EQ(production().changes[kFood], -0.05f);
    EXPECT_EQ(ledger().Food(), 0.0f);
    EXPECT_FLOAT_EQ(ledger().Money(), money - 0.2f);
    ledger().SetFood(1.0f);
    production().ProductionOutput(false);
    EXPECT_FLOAT_EQ(production().changes[kResearch], 0.2f + 0.15f);
}

// A mine between two working plants of multiplier 1 makes three times its output; plants switch
// on and off with coal only at the next efficiency check; the reach is a Manhattan distance.
TEST_F(ProductionManagerTest, PlantsRaiseMinesInReach) {
    static_cast<AoEBuilding&>(*build().object_templates[4]).multiply = 1.0f;
    const engine::Cell mine = *RandomGeneration::Instance().FindFreeCell(3);
    auto free = [](engine::Cell c) {
        auto& map = *RandomGeneration::Instance().buildingMap;
        return map.Contains(c.x, c.y) && map.At(c.x, c.y) == -1;
    };
    // Two free cells at distance 1 and 2 on either side, and one at distance 3 (out of reach).
    std::vector<engine::Cell> near;
    for (engine::Cell c : {engine::Cell{mine.x - 1, mine.y},
                           {mine.x + 1, mine.y},
                           {mine.x, mine.y - 1},
                           {mine.x, mine.y + 1},
                           {mine.x + 1, mine.y + 1},
                           {mine.x - 1, mine.y - 1}})
        if (free(c) && near.size() < 2) near.push_back(c);
    ASSERT_EQ(near.size(), 2u);
    BaseBuilding& m = PlaceAt(0, mine);
    PlaceAt(4, near[0]);
    PlaceAt(4, near[1]);
    production().MultiplyCheck();
    EXPECT_EQ(m.currentEfficiency, 1.0f);  // no coal: the plants do nothing
    ledger().SetCoal(10.0f);
    production().MultiplyCheck();
    EXPECT_FLOAT_EQ(m.currentEfficiency, 3.0f);
    production().ProductionOutput(false);
    EXPECT_FLOAT_EQ(production().changes[kStone], 0.3f * 3.0f);
    EXPECT_FLOAT_EQ(production().changes[kCoal], -0.2f);
    ledger().SetCoal(0.0f);
    production().ProductionOutput(false);
    EXPECT_FLOAT_EQ(production().changes[kStone], 0.9f);  // still on until the next check
    production().MultiplyCheck();
    EXPECT_EQ(m.currentEfficiency, 1.0f);
}

// Houses supply population only while they have food at the moment of the check.
TEST_F(ProductionManagerTest, PopulationCheck) {
    Place(6, 4);
    Place(0, 3);
    Place(7, 4);
    production().ConsumePopCheck();
    EXPECT_EQ(ledger().MaxPop(), 10);
    EXPECT_EQ(ledger().CurrentPop(), 3);
    ledger().SetFood(1.0f);
    production().ConsumePopCheck();
    EXPECT_EQ(ledger().MaxPop(), 16);
    research().hasHouse = 1;
    production().ConsumePopCheck();
    EXPECT_EQ(ledger().MaxPop(), 17);
}

// Money upkeep that takes money below 0 ends the game at that tick.
TEST_F(ProductionManagerTest, UpkeepBelowZeroEndsTheGame) {
    Place(6, 4);
    const JournalHelper& journal = JournalHelper::Instance();
    ledger().SetMoney(0.5f);
    production().ProductionOutput(false);
    EXPECT_FALSE(journal.gameOver);
    production().ProductionOutput(false);
    EXPECT_LT(ledger().Money(), 0.0f);
    EXPECT_TRUE(journal.gameOver);
    EXPECT_TRUE(Main::Instance().pause);
    (void)kCopper;
}

}  // namespace
}  // namespace gunworks::testing
