#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console/Scenario.h"
#include "engine/console/ScenarioRunner.h"
#include "game/buildings/BuildHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Invariants.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/rivals/RivalHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// A game in progress with buildings, rivals and goods: every rule holds; then each rule, broken
// by hand, is the one reported.
class InvariantsTest : public GameFixture {};

// A new game a second old, with a stone mine on its deposit and two batches of guns on the market.
void NewGameWithGoods(HeadlessGame& g) {
    g.StartNewGame();
    g.RunSeconds(1.0f);
    RandomGeneration& map = RandomGeneration::Instance();
    const auto cell = map.FindFreeCell(3);
    ASSERT_TRUE(cell);
    map.buildingMap->At(cell->x, cell->y) = 0;
    BuildHelper::Instance().MapGenerationBuilding(cell->x, cell->y, 0);
    GoodsManager& goods = GoodsManager::Instance();
    goods.CreateGoods(MakingHelper::totalGunInfo_Base, 30, 10, PlayerHelper::Instance().PlayerNum, false, -1);
    goods.CreateGoods(MakingHelper::totalGunInfo_Base, 25, 5, RivalHelper::Instance().rivals.front()->AI_Num,
                      false, -1);
    g.RunFrames(1);
}

TEST_F(InvariantsTest, EachBrokenRuleIsReported) {
    FinishLoading();
    NewGameWithGoods(g);
    ASSERT_GT(GoodsManager::Instance().goodsInfos.size(), 0u);
    ASSERT_GT(RivalHelper::Instance().rivals.size(), 0u);
    ASSERT_EQ(BuildHelper::Instance().BuildingList[0].size(), 1u);
    ASSERT_EQ(Joined(CheckInvariants()), "");

    struct Case {
        const char* rule;
        std::function<void()> breakIt;
        const char* reported;
    };
    const Case cases[] = {
        {"a count that is not its list's length", [] { ++BuildHelper::Instance().OwnedNumberOfBuilding[0]; },
         "buildings of kind 0 counted"},
        {"a building whose cell holds another kind",
         [] {
             const BaseBuilding* b = BuildHelper::Instance().BuildingList[0].front();
             RandomGeneration::Instance().buildingMap->At(b->cell.x, b->cell.y) = 1;
         },
         "is not on the map"},
        {"a map cell of no kind", [] { RandomGeneration::Instance().buildingMap->At(0, 0) = 42; },
         "holds 42"},
        {"goods of no units", [] { GoodsManager::Instance().goodsInfos.front()->quantity = 0; },
         "holds 0 units"},
        {"goods priced 0", [] { GoodsManager::Instance().goodsInfos.front()->price = 0; }, "is priced 0"},
        {"a speed of 3", [] { Main::Instance().gameSpeed = 3.0f; }, "game speed is 3"},
        {"an order bought past what it wanted",
         [] {
             Order& o = MarketManager::Instance().currentOrder;
             o.orderQuantity = 20;
             o.remainOrder = -1;
         },
         "wanted 20 units and has -1 to go"},
        {"a rival count that is not the list's length", [] { ++RivalHelper::Instance().NumberOfRiveals; },
         "rivals counted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case on a fresh copy of the same game: a new game from the same seed.
        NewGameWithGoods(g);
        ASSERT_EQ(Joined(CheckInvariants()), "");
        c.breakIt();
        const std::string report = Joined(CheckInvariants());
        EXPECT_NE(report.find(c.reported), std::string::npos) << report;
    }
}

// Every script of tests/scenarios that plays the game (not the engine's demo screens, not the
// scripts that fail on purpose), played in this process with every rule checked after every frame.
// A script that sets the building counts from the console to stand for mines it never built breaks
// a rule on purpose, and is left out.
std::vector<std::string> GameScripts() {
    std::vector<std::string> names;
    const fs::path dir = fs::path(GUNWORKS_TEST_DIR) / "scenarios";
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(".scn")) continue;
        std::ifstream in(e.path());
        bool engineScreen = false;
        for (std::string line; std::getline(in, line) && line.rfind("#", 0) == 0;)
            if (line.rfind("# flags:", 0) == 0) engineScreen = true;
        std::stringstream rest;
        rest << in.rdbuf();
        if (!engineScreen && rest.str().find("set BuildHelper.OwnedNumberOfBuilding") == std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ScriptedGame : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptedGame, KeepsEveryRuleAtEveryFrame) {
    const fs::path script = fs::path(GUNWORKS_TEST_DIR) / "scenarios" / GetParam();
    std::ifstream in(script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const engine::Scenario scenario = engine::ParseScenario(text.str(), script.string());

    HeadlessGame game;
    game.Boot();
    engine::ScenarioHost host = game.Host();
    int64_t frames = 0;
    std::vector<std::string> first;
    int64_t brokenFrame = 0;
    double brokenAt = 0.0;
    const auto runFrame = host.runFrame;
    host.runFrame = [&] {
        runFrame();
        ++frames;
        if (!first.empty()) return;
        first = CheckInvariants();
        brokenFrame = frames;
        brokenAt = Main::Instance().gameSeconds;
    };
    engine::ScenarioRunner runner(host);
    const engine::ScenarioResult r = runner.Run(scenario);
    ASSERT_FALSE(r.failed) << r.message;
    EXPECT_GT(frames, 0);
    EXPECT_EQ(Joined(first), "") << "first broken at frame " << brokenFrame << ", game second " << brokenAt;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptedGame, ::testing::ValuesIn(GameScripts()), [](const auto& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
}  // namespace gunworks::testing
