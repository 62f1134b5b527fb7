/*
 * Turns each newgame_*.scn script in the scenarios folder into a test of its own. The file names
 * are gathered when the suite is instantiated; the test body then parses one script, boots a game
 * and runs the script through a host whose echo is printed on failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/console/Scenario.h"
#include "engine/console/ScenarioRunner.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

namespace fs = std::filesystem;

// The new-game scripts, each against a freshly booted game with the seed the program gets from
// --seed 12345.
std::vector<std::string> NewGameScenarios() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(GUNWORKS_TEST_DIR) / "scenarios")) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".scn" && name.rfind("newgame_", 0) == 0) files.push_back(name);
    }
    // Directory order is unspecified, so sorting keeps the order of the tests stable.
    std::sort(files.begin(), files.end());
    return files;
}

class NewGameScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(NewGameScenario, Passes) {
    const fs::path file = fs::path(GUNWORKS_TEST_DIR) / "scenarios" / GetParam();
    engine::Scenario scenario = engine::ParseScenario(ReadText(file), GetParam());
    HeadlessGame h(12345);
    h.Boot();
    std::ostringstream echo;
    engine::ScenarioHost host = h.Host(&echo);
    engine::ScenarioRunner runner(host);
    const engine::ScenarioResult r = runner.Run(scenario);
    EXPECT_FALSE(r.failed) << r.message << "\n" << echo.str();
    // A script that checks nothing would not fail either, so at least one passed check is
    // required.
    EXPECT_GT(r.passed, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, NewGameScenario, ::testing::ValuesIn(NewGameScenarios()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // stay unique: newgame_a-b.scn becomes newgame_a_b.
                             std::string name = fs::path(info.param).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace gunworks::testing
