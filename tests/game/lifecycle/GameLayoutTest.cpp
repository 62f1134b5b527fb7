#include <gtest/gtest.h>

#include <set>

#include "engine/widgets/Label.h"
#include "game/lifecycle/Game.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

using GameLayoutTest = GameFixture;

// Until the text list fills them, the fixed labels carry their English words from the layouts;
// every label named for a slot must exist, be a label, and hold the same word as its copies.
TEST_F(GameLayoutTest, EveryFixedLabelExistsAndCopiesAgree) {
    std::set<int> slots;
    for (const Game::FixedTextSlot& s : Game::FixedTextSlots()) {
        EXPECT_TRUE(slots.insert(s.slot).second) << "slot " << s.slot << " listed twice";
        ASSERT_FALSE(s.labels.empty());
        std::string first;
        for (const std::string& path : s.labels) {
            engine::Node* n = g.scene.Find(path);
            ASSERT_NE(n, nullptr) << path;
            engine::Label* label = n->Get<engine::Label>();
            ASSERT_NE(label, nullptr) << path;
            EXPECT_FALSE(label->Text().empty()) << path;
            if (first.empty()) first = label->Text();
            EXPECT_EQ(label->Text(), first) << path;
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
