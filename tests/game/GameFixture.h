#pragma once
#include <gtest/gtest.h>

#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {

// A test that boots the real game headless (see HeadlessGame) and acts through the player's handlers.
class GameFixture : public ::testing::Test {
  protected:
    // Constructs the game and runs its creation, binding and start-up steps; the loading screen is up.
    void SetUp() override { g.Boot(); }

    void RunFrames(int n) { g.RunFrames(n); }
    void RunSeconds(float seconds) { g.RunSeconds(seconds); }
    void Tap(std::string_view path) { g.Tap(path); }
    void Tap(const engine::Node& node) { g.Tap(node); }
    // Past the loading screen, onto the main menu.
    void FinishLoading() { RunSeconds(1.1f); }
    void StartNewGame() { g.StartNewGame(); }
    engine::Node& Node(std::string_view path) { return g.Need(path); }
    engine::Value Get(std::string_view path) { return g.console.Get(path); }

    HeadlessGame g;
};

}  // namespace gunworks::testing
