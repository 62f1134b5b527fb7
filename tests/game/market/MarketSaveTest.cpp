/*
 * Checks which orders IsSoundOrder accepts and what Restore does with a saved market, good or
 * damaged. AnOpenOrder supplies the sound order both tests start from: the first changes it one
 * case at a time, the second sends it through Capture, the binary writer and reader, and Restore.
 * The second test works on the shared MarketManager instance, so its steps build on the state left
 * by the ones before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/storage/Archive.h"
#include "game/market/MarketManager.h"
#include "game/market/MarketSave.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

Order AnOpenOrder() {
    Order o = MarketManager::ClosedOrder();
    o.open = true;
    o.currentFocus = 2;
    o.clientName = 4;
    o.requirement = {210.5f, 640, 380, 90, 455.25f, 301, 288.8f, 10, 10, 7.5f};
    o.ai_resource = {1.75f, 4.5f};
    // One row per part type, each inside its own type's range; -1 marks the type the order leaves
    // free, here the butt.
    o.requirement_PartsNum = {4, 23, -1, 50, 70, 83};
    o.orderQuantity = 100;
    o.remainOrder = 37;
    return o;
}

TEST(MarketSaveTest, OnlyOrdersTheGameCouldMakeAreTrusted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Order&)> change;
        bool sound;
    };
    // Barrel rows run from 18 to 35, so 5 fails in slot 1, yet 0 passes there because a drawn
    // order keeps 0 for a type with no grade in reach. Row 120 is one past the last row, 119.
    const Case cases[] = {
        {"an open order", [](Order&) {}, true},
        {"the closed template", [](Order& o) { o = MarketManager::ClosedOrder(); }, true},
        {"a record that never held an order", [](Order& o) { o = Order{}; }, true},
        {"a type that required nothing keeps row 0", [](Order& o) { o.requirement_PartsNum[1] = 0; }, true},
        {"nine limits", [](Order& o) { o.requirement.pop_back(); }, false},
        {"three resources", [](Order& o) { o.ai_resource.push_back(1); }, false},
        {"seven part types", [](Order& o) { o.requirement_PartsNum.push_back(0); }, false},
        {"a limit that is not a number", [=](Order& o) { o.requirement[3] = nan; }, false},
        {"an endless copper cost", [](Order& o) { o.ai_resource[1] = INFINITY; }, false},
        {"focus on magazine", [](Order& o) { o.currentFocus = 7; }, false},
        {"more left than wanted", [](Order& o) { o.remainOrder = 101; }, false},
        {"less than nothing left", [](Order& o) { o.remainOrder = -1; }, false},
        {"a receiver row for the barrel", [](Order& o) { o.requirement_PartsNum[1] = 5; }, false},
        {"a row past the table", [](Order& o) { o.requirement_PartsNum[5] = 120; }, false},
    };
    for (const Case& c : cases) {
        // A fresh order for each case keeps one change from leaking into the next.
        Order o = AnOpenOrder();
        c.change(o);
        EXPECT_EQ(IsSoundOrder(o), c.sound) << c.what;
    }
}

class MarketSaveGameTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
};

// The share goes through the save record and back whole; a damaged order comes back closed while
// the count of orders stays, and timers that are not seconds start at 0.
TEST_F(MarketSaveGameTest, TheOrderAndTimersComeBackAndDamageFallsBackToClosed) {
    MarketManager& m = MarketManager::Instance();
    m.currentOrder = AnOpenOrder();
    m.timer_Purchase = 12.5f;
    m.timer_Order = 0.0f;
    m.market_time_stack = 4;
    MarketSave saved;
    Capture(saved);
    MarketSave loaded;
    ASSERT_TRUE(engine::BinaryReader::Read(engine::BinaryWriter::Write(saved), loaded));
    EXPECT_TRUE(loaded == saved);

    // Clearing the live order and count first means the matches below can only come from Restore.
    m.currentOrder = MarketManager::ClosedOrder();
    m.market_time_stack = 0;
    Restore(loaded);
    EXPECT_EQ(m.currentOrder, AnOpenOrder());
    EXPECT_EQ(m.timer_Purchase, 12.5f);
    EXPECT_EQ(m.market_time_stack, 4);

    MarketSave damaged = saved;
    // Receiver rows end at 17, so this one slot makes the whole order unsound.
    damaged.currentOrder.requirement_PartsNum[0] = 99;
    damaged.timer_Purchase = std::numeric_limits<float>::quiet_NaN();
    damaged.timer_Order = -3.0f;
    // The live order is still the open one here, so a closed result shows that Restore replaces it
    // rather than leaving it alone.
    Restore(damaged);
    EXPECT_EQ(m.currentOrder, MarketManager::ClosedOrder());
    EXPECT_EQ(m.timer_Purchase, 0.0f);
    EXPECT_EQ(m.timer_Order, 0.0f);
    EXPECT_EQ(m.market_time_stack, 4);
    // The count is judged apart from the order: 4 survived beside the damaged order, while a
    // negative count becomes 0.
    damaged.market_time_stack = -2;
    Restore(damaged);
    EXPECT_EQ(m.market_time_stack, 0);
}

}  // namespace
}  // namespace gunworks::testing
