/*
 * Turns each game script in the scenarios folder into a test of its own. The file names are
 * gathered and sorted before the tests run, and each name becomes both the parameter and the
 * test's name. A test parses its script, boots a new headless game and runs the script through
 * that game's host.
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

// The game's scripted play-throughs, each against a freshly booted game. The headless program
// runs the same files; this plays them in-process so a failure points at the script line.
std::vector<std::string> GameScenarios() {
    std::vector<std::string> files;
    // The prefix search starts and ends at position 0, so a name with "game_" further in is not
    // taken.
    for (const auto& e : fs::directory_iterator(fs::path(GUNWORKS_TEST_DIR) / "scenarios")) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".scn" && name.rfind("game_", 0) == 0) files.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the test order the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

class GameScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(GameScenario, Passes) {
    const fs::path file = fs::path(GUNWORKS_TEST_DIR) / "scenarios" / GetParam();
    engine::Scenario scenario = engine::ParseScenario(ReadText(file), GetParam());
    HeadlessGame h;
    h.Boot();
    std::ostringstream echo;
    engine::ScenarioHost host = h.Host(&echo);
    engine::ScenarioRunner runner(host);
    const engine::ScenarioResult r = runner.Run(scenario);
    EXPECT_FALSE(r.failed) << r.message;
    // A script that checks nothing would not fail, so at least one passed check is required.
    EXPECT_GT(r.passed, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GameScenario, ::testing::ValuesIn(GameScenarios()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique, so two scripts must not differ in punctuation alone.
                             std::string name = fs::path(info.param).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace gunworks::testing
