#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/rivals/RivalHelper.h"
#include "game/stats/StatsHelper.h"
#include "game/stats/StatsSave.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

namespace fs = std::filesystem;

StatsSample SampleOf(float money) {
    StatsSample s;
    s.money = money;
    s.stocks[5] = money / 2;
    // Sales move now and then: every tenth second here.
    const auto tenth = static_cast<int32_t>(money / 10);
    s.sold = {3 + tenth, 1, 0, 0, 0, 2 * tenth};
    s.rivalMoney[0] = 7.0f + static_cast<float>(tenth);
    return s;
}

TEST(StatsHistory, TheRingKeepsTheNewestSecondsInOrder) {
    StatsHistory h;
    const int32_t extra = 5;
    for (int32_t i = 0; i < StatsHistory::kCapacity + extra; ++i) h.Push(SampleOf(static_cast<float>(i)));
    EXPECT_EQ(h.Size(), StatsHistory::kCapacity);
    EXPECT_EQ(h.FirstSecond(), extra);
    EXPECT_EQ(h.Seconds(), StatsHistory::kCapacity + extra);
    EXPECT_EQ(h.At(0).money, static_cast<float>(extra));
    EXPECT_EQ(h.Newest().money, static_cast<float>(StatsHistory::kCapacity + extra - 1));
    for (int32_t i = 1; i < h.Size(); ++i) ASSERT_EQ(h.At(i).money, h.At(i - 1).money + 1.0f) << i;

    // The packed form gives the same ring back, wrapped or not; the sales and the rivals' money
    // take a step only where they change.
    int32_t first = 0;
    std::vector<float> packed, steps;
    h.Save(first, packed, steps);
    EXPECT_EQ(packed.size(), static_cast<size_t>(h.Size()) * StatsSample::kPacked);
    EXPECT_LT(steps.size(), static_cast<size_t>(h.Size()));
    StatsHistory back;
    ASSERT_TRUE(back.Restore(first, packed, steps));
    EXPECT_EQ(back, h);
    // A longer history than the ring keeps (another build's) keeps its newest seconds.
    std::vector<float> longer, longerSteps;
    StatsSample{}.Pack(longer);
    longer.insert(longer.end(), packed.begin(), packed.end());
    for (size_t i = 0; i < steps.size(); i += 3)
        longerSteps.insert(longerSteps.end(), {steps[i] + 1.0f, steps[i + 1], steps[i + 2]});
    ASSERT_TRUE(back.Restore(first - 1, longer, longerSteps));
    EXPECT_EQ(back, h);
}

TEST(StatsHistory, ADamagedHistoryLoadsEmpty) {
    StatsHistory three;
    for (float m : {5.0f, 15.0f, 25.0f}) three.Push(SampleOf(m));
    int32_t first = 0;
    std::vector<float> goodPacked, goodSteps;
    three.Save(first, goodPacked, goodSteps);
    // Sample 0 has steps for the counts 0 and 5 and the first rival's money (k 6), the next two move them.
    ASSERT_EQ(goodSteps[0], 0.0f);
    ASSERT_GT(goodSteps.size(), 9u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int32_t first;
        bool inSteps;  // the value changed is in the steps, else in the samples
        size_t at;     // the value changed, or past the end for none
        float value;
        bool cut;  // one value short
    };
    const size_t none = 1000;
    const Case cases[] = {
        {"not whole samples", 0, false, none, 0, true},
        {"money not a number", 0, false, StatsSample::kPacked, nan, false},
        {"an infinite stock", 0, false, 2, std::numeric_limits<float>::infinity(), false},
        {"steps not in threes", 0, true, none, 0, true},
        {"a step before the one ahead of it", 0, true, goodSteps.size() - 3, 0.0f, false},
        {"a step past the last sample", 0, true, goodSteps.size() - 3, 3.0f, false},
        {"a step at no whole sample", 0, true, goodSteps.size() - 3, 1.5f, false},
        {"a step of no value", 0, true, 1, 11.0f, false},
        {"a step number that is not whole", 0, true, 1, 0.5f, false},
        {"a count below 0", 0, true, 2, -1.0f, false},
        {"a count that is not whole", 0, true, 2, 2.5f, false},
        {"a count past 2^24", 0, true, 2, 3e7f, false},
        {"a step value not a number", 0, true, 2, nan, false},
        {"a first second below 0", -4, false, none, 0, false},
        {"a first second past 2^30", (1 << 30) + 1, false, none, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<float> packed = goodPacked, steps = goodSteps;
        std::vector<float>& v = c.inSteps ? steps : packed;
        if (c.at < v.size()) v[c.at] = c.value;
        if (c.cut) v.pop_back();
        StatsHistory h;
        h.Push(SampleOf(9.0f));
        EXPECT_FALSE(h.Restore(c.first, packed, steps)) << c.what;
        EXPECT_TRUE(h.Empty()) << c.what;
        EXPECT_EQ(h.FirstSecond(), 0) << c.what;
    }
    StatsHistory h;
    EXPECT_TRUE(h.Restore(first, goodPacked, goodSteps));
    EXPECT_EQ(h, three);
}

TEST(StatsHelper, ValuesAndAxisNumbers) {
    StatsSample s;
    s.money = 1500.0f;
    s.stocks[5] = 750.0f;
    s.sold = {3, 1, 0, 0, 0, 2};
    s.rivalMoney[0] = 7.0f;
    EXPECT_EQ(StatsHelper::Value(s, StatsHelper::kMoney, 0), 1500.0f);
    EXPECT_EQ(StatsHelper::Value(s, StatsHelper::kMoney, 1), 7.0f);
    EXPECT_EQ(StatsHelper::Value(s, StatsHelper::kResearch, 0), 750.0f);
    EXPECT_EQ(StatsHelper::Value(s, StatsHelper::kSold, 5), 2.0f);
    EXPECT_FLOAT_EQ(StatsHelper::Value(s, StatsHelper::kShare, 0), 50.0f);
    EXPECT_FLOAT_EQ(StatsHelper::Value(s, StatsHelper::kShare, 1), 100.0f / 6.0f);
    EXPECT_EQ(StatsHelper::Value(StatsSample{}, StatsHelper::kShare, 0), 0.0f);
    // Rivals keep no stocks the page could show: a stock has the company's line alone.
    EXPECT_FALSE(StatsHelper::HasLine(StatsHelper::kCoal, 1, 3));
    EXPECT_TRUE(StatsHelper::HasLine(StatsHelper::kShare, 3, 3));
    EXPECT_FALSE(StatsHelper::HasLine(StatsHelper::kShare, 4, 3));

    struct Case {
        float value;
        bool korean, percent;
        const char* text;
    };
    const Case cases[] = {
        {0, false, false, "0"},         {2.5f, false, false, "2.5"},    {950, false, false, "950"},
        {12500, false, false, "12.5K"}, {-3000, false, false, "-3K"},   {2.5e6f, false, false, "2.5M"},
        {4e9f, false, false, "4B"},     {1.25f, false, false, "1.25"},  {0, true, false, "0"},
        {9999, true, false, "9,999"},   {12500, true, false, "1.25만"}, {300000, true, false, "30만"},
        {1.5e8f, true, false, "1.5억"}, {2e12f, true, false, "2조"},    {-20000, true, false, "-2만"},
        {37.5f, false, true, "37.5%"},  {100, true, true, "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatsHelper::AxisNumber(c.value, c.korean, c.percent), c.text)
            << c.value << " " << c.korean;
    EXPECT_EQ(StatsHelper::NiceStep(30000, 4), 10000.0f);
    EXPECT_EQ(StatsHelper::NiceStep(7, 4), 2.0f);
    EXPECT_EQ(StatsHelper::NiceStep(0, 4), 1.0f);
}

// The page's parts on the pages it gets: a phone and a wide window at the smallest, the usual and
// the largest interface size, with one legend entry (a stock), four (three rivals) and six.
TEST(StatsHelper, ThePageLaysOutWithoutOverlapAndKeepsAUsefulGraph) {
    using L = StatsHelper::PageLayout;
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 0.5f &&
               std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 0.5f;
    };
    const engine::Vec2 pages[] = {{752, 832}, {672, 690}, {432, 263}, {2481, 832}, {2228, 690}, {1469, 263}};
    for (const engine::Vec2 page : pages)
        for (const int entries : {1, 4, 6}) {
            const L l = StatsHelper::LayoutPage(page.x, page.y, entries);
            const std::string where = std::to_string(static_cast<int>(page.x)) + "x" +
                                      std::to_string(static_cast<int>(page.y)) + " with " +
                                      std::to_string(entries) + ": ";
            EXPECT_GE(l.graph.h, StatsHelper::kMinGraphHeight) << where;
            std::vector<engine::Rect> parts = {l.dropdown, l.zoomOut, l.zoomIn, l.all,
                                               l.graph,    l.yAxis,   l.xAxis};
            for (int i = 0; i < entries; ++i) parts.push_back(l.Entry(i));
            // A page with room shows everything without scrolling; a short one scrolls no further
            // than its lowest part.
            float lowest = 0;
            for (const engine::Rect& r : parts) lowest = std::max(lowest, r.y + r.h);
            EXPECT_EQ(l.contentHeight, std::max(page.y, lowest + 8.0f)) << where;
            for (size_t i = 0; i < parts.size(); ++i) {
                const engine::Rect& r = parts[i];
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= page.x + 0.5f &&
                            r.y + r.h <= l.contentHeight)
                    << where << "part " << i << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(overlap(r, parts[j])) << where << "parts " << i << " and " << j;
            }
            EXPECT_GE(l.dropdown.w, 200.0f) << where;
            EXPECT_GE(l.legendColumnWidth, 190.0f) << where;
        }

    // A phone at the usual size: one row of buttons, the graph as wide as before (the scenarios'
    // pinches count on its 520 units), four entries in two rows of two, six in two rows of three.
    const L phone = StatsHelper::LayoutPage(672, 690, 4);
    EXPECT_EQ(phone.dropdown.y, phone.all.y);
    EXPECT_EQ(phone.graph.w, 520.0f);
    EXPECT_EQ(phone.legendColumns, 2);
    EXPECT_EQ(StatsHelper::LayoutPage(672, 690, 6).legendColumns, 3);
    EXPECT_GT(phone.graph.h, 400.0f);
    // The largest size on a phone: the graph right under the menu, the buttons under the times, and
    // the page scrolls.
    const L large = StatsHelper::LayoutPage(432, 263, 6);
    EXPECT_EQ(large.graph.y, phone.graph.y);
    EXPECT_GE(large.zoomOut.y, large.xAxis.y + large.xAxis.h);
    EXPECT_LT(large.zoomOut.y, large.legend.y);
    EXPECT_EQ(large.legendColumns, 2);
    EXPECT_GT(large.contentHeight, 263.0f);
    // A wide window: the six entries in one row; at the largest size the graph keeps the page's
    // height at the left, the menu, buttons and legend in a column at its right, and the page scrolls
    // far less than it would with them stacked.
    const L wideLarge = StatsHelper::LayoutPage(1469, 263, 6);
    EXPECT_LE(wideLarge.graph.x + wideLarge.graph.w, wideLarge.dropdown.x);
    EXPECT_EQ(wideLarge.graph.y, 24.0f);
    EXPECT_LT(wideLarge.contentHeight, 360.0f);
    EXPECT_EQ(wideLarge.legendColumns, 2);
    EXPECT_EQ(StatsHelper::LayoutPage(2228, 690, 6).legendColumns, 6);
    EXPECT_EQ(StatsHelper::LayoutPage(2228, 690, 6).Entry(5).y,
              StatsHelper::LayoutPage(2228, 690, 6).Entry(0).y);

    // A page with no size yet (or a broken one) lays out without a negative or undefined size.
    for (const float bad : {0.0f, -50.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const L l = StatsHelper::LayoutPage(bad, bad, 6);
        for (const engine::Rect& r : {l.dropdown, l.graph, l.xAxis, l.legend, l.Entry(5)}) {
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << bad;
            EXPECT_TRUE(r.w >= 0 && r.h >= 0) << bad;
        }
        EXPECT_GE(l.graph.h, StatsHelper::kMinGraphHeight) << bad;
    }
}

class StatsInGame : public ::testing::Test {
  protected:
    void SetUp() override {
        g.Boot();
        g.RunSeconds(1.1f);
        g.StartNewGame();
        g.RunFrames(2);
    }
    StatsHelper& stats() { return StatsHelper::Instance(); }
    HeadlessGame g;
};

// What a client buys in an order counts for its seller; what is bought off at the end of an order
// is a clearance and does not.
TEST_F(StatsInGame, SalesIntoAnOrderCountForTheirSeller) {
    MarketManager& market = MarketManager::Instance();
    const auto& rivals = RivalHelper::Instance().rivals;
    ASSERT_GE(rivals.size(), 2u);
    GoodsInfo ours({}, 10, 30, PlayerHelper::Instance().PlayerNum, 1);
    GoodsInfo theirs({}, 10, 30, rivals[1]->AI_Num, 2);
    GoodsInfo nobodys({}, 10, 30, -7, 3);
    market.currentOrder.remainOrder = 1000;
    market.BuyGoods(ours, 12, false);
    market.BuyGoods(theirs, 40, false);  // only 30 to sell
    market.BuyGoods(nobodys, 5, false);
    market.BuyGoods(ours, 0, true);
    EXPECT_EQ(stats().unitsSold[0], 12);
    EXPECT_EQ(stats().unitsSold[1], 0);
    EXPECT_EQ(stats().unitsSold[2], 30);
    stats().Sample();
    EXPECT_FLOAT_EQ(StatsHelper::Value(stats().history.Newest(), StatsHelper::kShare, 0), 100.0f * 12 / 42);
}

// A game second is one sample, at any speed and any frame length; a stopped clock takes none.
TEST_F(StatsInGame, OneSamplePerGameSecond) {
    stats().Reset();
    g.RunSeconds(5.0f);
    EXPECT_EQ(stats().history.Size(), 5);
    ButtonHelper::Instance().GameSpeedChange(0.0f);
    g.RunSeconds(3.0f);
    EXPECT_EQ(stats().history.Size(), 5);
    ButtonHelper::Instance().GameSpeedChange(2.0f);
    g.RunSeconds(3.0f);
    EXPECT_EQ(stats().history.Size(), 11);
    // One long frame of 2.5 game seconds.
    stats().Update(1.25f);
    EXPECT_EQ(stats().history.Size(), 13);
    EXPECT_EQ(stats().history.Newest().money, PlayerHelper::Instance().Money());
}

Options HeadlessOptions() {
    Options o;
    o.headless = true;
    o.seed = 12345;
    return o;
}

// A game file whose history is damaged still loads the game, with an empty history; one written
// before the history was kept loads with an empty one too.
TEST(StatsSave, ADamagedOrMissingHistoryLoadsTheGameWithAnEmptyOne) {
    for (const char* damage :
         {"not a number", "a step out of order", "cut short", "counts of another length", "none"}) {
        TempFolder data;
        {
            HeadlessApp first(HeadlessOptions(), data.Path());
            first.Start();
            for (int i = 0; i < 70; ++i) first.RunFrame();
            ButtonHelper::Instance().NewGamePanelShow(true);
            NewGameSetting& page = NewGameSetting::Instance();
            if (page.tutoHideToggle) page.tutoHideToggle->Set(true);
            page.corporationName_Input->Set("Acme Arms");
            page.GameStartPopUp();
            for (int i = 0; i < 240; ++i) first.RunFrame();
            PlayerHelper::Instance().SetMoney(4321.0f);
            PlayerData saved;
            SaveSections::Capture(saved);
            ASSERT_FALSE(saved.stats.statsHistory.empty());
            ASSERT_FALSE(saved.stats.statsSteps.empty());
            const std::string d = damage;
            if (d == "not a number") saved.stats.statsHistory[3] = std::nanf("");
            if (d == "a step out of order") saved.stats.statsSteps[0] = 1e6f;
            if (d == "cut short") saved.stats.statsHistory.pop_back();
            if (d == "counts of another length") saved.stats.statsUnitsSold.push_back(1);
            if (d == "none") saved.stats = StatsSave{};
            ASSERT_TRUE(GameFile(data.Path())->Save(saved));
        }
        HeadlessApp second(HeadlessOptions(), data.Path());
        second.Start();
        for (int i = 0; i < 70; ++i) second.RunFrame();
        EXPECT_TRUE(Main::Instance().saveProblems.empty()) << damage;
        EXPECT_EQ(PlayerHelper::Instance().Money(), 4321.0f) << damage;
        EXPECT_TRUE(StatsHelper::Instance().history.Empty()) << damage;
        EXPECT_EQ(StatsHelper::Instance().unitsSold[0], 0) << damage;
    }
}

}  // namespace
}  // namespace gunworks::testing
