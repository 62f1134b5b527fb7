#include <gtest/gtest.h>

#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/lifecycle/Main.h"
#include "game/policies/PolicyManager.h"
#include "game/policies/PolicySave.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class PolicyManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
    PolicyManager& board() { return PolicyManager::Instance(); }
};

// A damaged save may hold numbers no card carries: those slots come back empty, never an icon
// looked up past the end; a list of another length leaves the whole board empty.
TEST_F(PolicyManagerTest, LoadedNumbersWithoutACardEmptyTheirSlot) {
    struct Case {
        std::vector<int32_t> saved, board;
    } cases[] = {
        {{99, -3, 5, 0}, {0, 0, 5, 0}},
        {{16, 1, 0, 9}, {16, 1, 0, 9}},
        {{1, 2}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PolicySave save;
        save.policyNumbers = c.saved;
        Restore(save);
        board().Policy_Init(false);
        EXPECT_EQ(board().policyNumbers, c.board);
        for (size_t i = 0; i < c.board.size(); ++i)
            EXPECT_EQ(board().policySlots[i].icon->sprite, board().IconOf(c.board[i]));
    }
}

TEST_F(PolicyManagerTest, ANewGameEmptiesEverySlot) {
    board().policyNumbers = {3, 9, 0, 16};
    EXPECT_TRUE(board().ContainPolicy(3));
    EXPECT_FALSE(board().ContainPolicy(0));
    Main::Instance().ResetGame();
    EXPECT_EQ(board().policyNumbers, (std::vector<int32_t>{0, 0, 0, 0}));
    for (int32_t n = 0; n <= 16; ++n) EXPECT_FALSE(board().ContainPolicy(n)) << n;
    EXPECT_EQ(board().policySlots[0].content->Text(), TextHelper::Instance().String_Content[44]);
}

// Locked and unlocked cards: the requirement line only while the condition does not hold.
TEST_F(PolicyManagerTest, CardTextShowsTheRequirementOnlyWhileLocked) {
    const TextHelper& text = TextHelper::Instance();
    const std::string locked = board().PolicyContentSet(3, 1);
    EXPECT_EQ(locked, "<#D8FF00><size=105%>" + text.String_Policy[2] +
                          "</size></color>\n<lowercase><#FFA360>" + text.String_Content[11] +
                          "</color></lowercase> : " + text.String_PolicyCondition[0] + "\n" +
                          text.String_PolicyContent[2]);
    EXPECT_EQ(board().PolicyContentSet(3, 0), "<#D8FF00><size=105%>" + text.String_Policy[2] +
                                                  "</size></color>\n" + text.String_PolicyContent[2] +
                                                  "\n\n");
    EXPECT_EQ(board().PolicyContentSet(0, 3), text.String_Content[44]);
}

}  // namespace
}  // namespace gunworks::testing
