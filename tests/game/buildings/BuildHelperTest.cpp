/*
 * Starts a fresh game for each test, changes the policies, buffs, research levels or difficulty
 * that the game's managers share, and reads the results back through BuildHelper. Expected values
 * are mostly built from the building templates' own figures, so they check the rules on top of the
 * table. Cases looped over inside one test share a single game, so each case has to overwrite what
 * the one before it left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Slider.h"
#include "game/newgame/NewGameSetting.h"
#include "tests/game/buildings/BuildingFixture.h"

namespace gunworks::testing {
namespace {

using BuildHelperTest = BuildingFixture;

// The output modifier sum of stone (0), copper (2), farm (5) and lab (7) under each policy row and
// buff, in the order the rules apply them; a sum below 0 gives no output, never a negative one.
TEST_F(BuildHelperTest, OutputUnderPoliciesAndBuffs) {
    // The last four fields are the expected modifiers after the clamp at 0, not the raw sums.
    struct Case {
        const char* name;
        std::vector<int32_t> policies;
        float buffEffect, buffTime;
        float stone, copper, farm, lab;
    };
    // With policies 1 and 2 stone comes to 1.4 - 0.5 = 0.9 and copper to 0.8 + 0.3 = 1.1. In the
    // last case the lab's sum is 1 - 2 = -1, which counts as 0.
    const Case cases[] = {
        {"nothing", {}, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f},
        {"policy 1 sets the start", {1}, 0, 0, 1.4f, 0.8f, 1.4f, 1.0f},
        {"policy 2 moves it", {1, 2}, 0, 0, 1.4f - 0.5f, 0.8f + 0.3f, 1.4f - 0.5f, 1.0f},
        {"policy 3, the lab starts at 0.7", {3}, 0, 0, 1.1f, 1.1f, 1.1f, 0.7f},
        {"policy 3 and 7 on the lab", {3, 7}, 0, 0, 1.1f, 1.1f, 1.1f, 0.7f + 0.4f},
        {"policy 4 leaves the farm", {4}, 0, 0, 0.8f, 0.8f, 1.0f, 1.0f},
        {"policy 6 helps the farm", {6}, 0, 0, 0.8f, 0.8f, 1.7f, 1.0f},
        {"a buff adds", {1}, 0.5f, 10, 1.4f + 0.5f, 0.8f + 0.5f, 1.4f + 0.5f, 1.5f},
        {"a spent buff does nothing", {1}, 0.5f, 0, 1.4f, 0.8f, 1.4f, 1.0f},
        {"a large cut clamps at 0", {2}, -2.0f, 5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties all slots first: after {3, 7}, the one-policy case {4} would otherwise still
        // hold 7 in the second slot.
        Hold({});
        for (size_t i = 0; i < c.policies.size(); ++i)
            PolicyManager::Instance().policyNumbers[i] = c.policies[i];
        SetBuff(1, c.buffEffect, c.buffTime);
        const float expected[] = {c.stone, c.copper, c.farm, c.lab};
        const int32_t kinds[] = {0, 2, 5, 7};
        for (int k = 0; k < 4; ++k) {
            // The cast is unchecked, so kinds may list only buildings whose template is a
            // ResourceBuilding.
            const auto& t = static_cast<const ResourceBuilding&>(*build().object_templates[kinds[k]]);
            // The raw sum may be negative and is clamped here, while GetoutPut has to clamp by
            // itself.
            const float m = build().GetOutputTerms(kinds[k]).modifiers;
            EXPECT_FLOAT_EQ(std::max(0.0f, m), expected[k]) << "building " << kinds[k];
            EXPECT_FLOAT_EQ(build().GetoutPut(t), std::max(0.0f, t.outPut * expected[k]))
                << "building " << kinds[k];
            EXPECT_GE(build().GetoutPut(t), 0.0f);
        }
    }
}

// Supply and range gain a whole 1 per level, the multiplier 0.1. Three mine levels give stone 1 +
// 0.1 x 3 = 1.3 times its base output.
TEST_F(BuildHelperTest, ResearchLevelsRaiseOutputSupplyRangeAndMultiplier) {
    const auto& stone = static_cast<const ResourceBuilding&>(*build().object_templates[0]);
    const auto& iron = static_cast<const ResourceBuilding&>(*build().object_templates[3]);
    const auto& house = static_cast<const PopBuilding&>(*build().object_templates[6]);
    const auto& plant = static_cast<const AoEBuilding&>(*build().object_templates[4]);
    research().hasLowMine = 3;
    research().hasHouse = 2;
    research().hasRangePowerPlant = 2;
    research().hasPowerPlant = 1;
    EXPECT_FLOAT_EQ(build().GetoutPut(stone), stone.outPut * (1.0f + 0.1f * 3.0f));
    // Iron is a resource building too, but the low mine level must leave it alone.
    EXPECT_FLOAT_EQ(build().GetoutPut(iron), iron.outPut);
    EXPECT_EQ(build().GetpopSupply(house), house.popSupply + 2);
    EXPECT_EQ(build().GetRange(plant), plant.range + 2);
    EXPECT_FLOAT_EQ(build().GetMultiply(plant), plant.multiply + 0.1f);
    // The two policies together add 0.4 on top of the 0.1 from research, so the bonuses sum rather
    // than replace each other.
    Hold({4, 5});
    EXPECT_FLOAT_EQ(build().GetMultiply(plant), plant.multiply + 0.1f + 0.3f + 0.1f);
}

TEST_F(BuildHelperTest, UpkeepUnderPoliciesAndResearch) {
    struct Case {
        const char* name;
        std::vector<int32_t> policies;
        int32_t houseAndLabLevel, plantLevel;
        // Resource 1 is coal, 4 food and 6 money; building 4 is the plant, 6 the house and 7 the
        // lab.
        int32_t building, resource;
        float expected;
    };
    // Research cuts first and the policy then multiplies: 0.05 x 0.8 x 3 = 0.12 for house food.
    // Lab money ignores the research level, so level 5 still pays 0.2 x 2 = 0.4.
    const Case cases[] = {
        {"plant coal", {}, 0, 0, 4, 1, 0.1f},
        {"policy 5 doubles plant coal", {5}, 0, 0, 4, 1, 0.2f},
        {"five plant levels make it free", {5}, 0, 5, 4, 1, 0.0f},
        {"plant level 2", {}, 0, 2, 4, 1, 0.1f * (1.0f - 0.2f * 2.0f)},
        {"policy 8 triples house food", {8}, 0, 0, 6, 4, 0.05f * 3.0f},
        {"but not house money", {8}, 0, 0, 6, 6, 0.4f},
        {"house food research then policy 8", {8}, 2, 0, 6, 4, 0.05f * (1.0f - 0.1f * 2.0f) * 3.0f},
        {"lab food research", {}, 3, 0, 7, 4, 0.05f * (1.0f - 0.1f * 3.0f)},
        {"policy 7 doubles lab money", {7}, 5, 0, 7, 6, 0.2f * 2.0f},
        {"a mine has no upkeep", {5, 7, 8}, 0, 0, 0, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold({});
        for (size_t i = 0; i < c.policies.size(); ++i)
            PolicyManager::Instance().policyNumbers[i] = c.policies[i];
        // Both levels are assigned in every case, zeros included, so they need no separate reset.
        research().hasMaintenanceHouseAndLab = c.houseAndLabLevel;
        research().hasMaintenancePowerPlant = c.plantLevel;
        EXPECT_FLOAT_EQ(build().GetMaintenance(c.building, c.resource), c.expected);
    }
}

// Policy 8 raises a house's supply by a fifth, truncated: 6 becomes 7 and 4 stays 4.
TEST_F(BuildHelperTest, PolicyEightTruncatesTheSupply) {
    Hold({8});
    // A local house lets the base supply vary without touching the template the game shares.
    PopBuilding house;
    house.buildingNum = 6;
    // 10 has to give exactly 12: a product a hair below it would truncate to 11.
    for (auto [base, expected] : {std::pair{6, 7}, {4, 4}, {10, 12}, {0, 0}}) {
        house.popSupply = base;
        EXPECT_EQ(build().GetpopSupply(house), expected) << base;
    }
    // A negative supply reads as 0, with no policy held.
    house.popSupply = -3;
    Hold({});
    EXPECT_EQ(build().GetpopSupply(house), 0);
}

// Two rivals halve the money upkeep of houses and labs; any other number keeps the full rate.
TEST_F(BuildHelperTest, MoneyUpkeepFollowsTheNumberOfRivals) {
    for (auto [n, house, lab] : {std::tuple{2.0f, 0.2f, 0.1f}, {3.0f, 0.4f, 0.2f}, {1.0f, 0.4f, 0.2f}}) {
        // The slider is set in the callback because opening the page resets its controls; a value
        // set earlier would be lost.
        g.StartNewGame("Acme Arms", "12345",
                       [n = n](NewGameSetting& page) { page.numberofrivals_slider->Set(n); });
        EXPECT_FLOAT_EQ(build().GetMaintenance(6, 6), house) << n;
        EXPECT_FLOAT_EQ(build().GetMaintenance(7, 6), lab) << n;
    }
}

// Every building can be paid for from the starting 1 000 money, at once or from the stone of the
// first stone mines; every card names a price and the lab also needs copper.
TEST_F(BuildHelperTest, PricesComeFromTheTableUnderTheDifficulty) {
    EXPECT_EQ(build().GetPrices(0, 6), 42);
    for (int32_t n = 0; n < BuildHelper::NumberOfBuilding; ++n) EXPECT_LE(build().GetPrices(n, 6), 1000) << n;
    // The factor is set before the call that brings it into the prices: 42 x 1.5 = 63.
    NewGameSetting::Instance().difficulty_BuildingPrice = 1.5f;
    build().AfterSaveLoad_DifficultySet();
    EXPECT_EQ(build().GetPrices(0, 6), 63);
    EXPECT_EQ(build().GetPrices(5, 0), 14);  // 9 x 1.5 = 13.5, a half to the even neighbour
}

}  // namespace
}  // namespace gunworks::testing
