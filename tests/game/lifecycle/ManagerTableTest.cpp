#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/console/Console.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Managers.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

// Every manager of the registry binds against the real layouts (the boot throws otherwise); every
// name registered with the console belongs to a registered manager and resolves; a finished game
// leaves nothing registered behind.
TEST(ManagerTable, EveryManagerBindsAndItsConsoleNamesResolve) {
    std::set<std::string> managers;
    for (const ManagerRow& row : ManagerTable()) {
        EXPECT_TRUE(managers.insert(row.name).second) << row.name << " listed twice";
        EXPECT_NE(row.type, nullptr);
    }
    HeadlessGame g;
    ASSERT_NO_THROW(g.Boot());
    g.RunSeconds(1.1f);
    g.StartNewGame();

    std::set<std::string> withNames;
    for (const std::string& name : g.console.Names()) {
        const std::string owner = name.substr(0, name.find('.'));
        EXPECT_TRUE(managers.count(owner)) << name << " is registered under no manager";
        withNames.insert(owner);
        if (!g.console.HasOperation(name)) {
            EXPECT_NO_THROW(g.console.Resolve(name)) << name;
        }
    }
    // A manager that registers nothing is a manager a script cannot see.
    for (const std::string& m : managers) EXPECT_TRUE(withNames.count(m)) << m << " registers nothing";

    g.game.reset();
    EXPECT_TRUE(g.console.Names().empty());
    EXPECT_FALSE(Game::Exists());
}

}  // namespace
}  // namespace gunworks::testing
