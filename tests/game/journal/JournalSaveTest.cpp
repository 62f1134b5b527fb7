#include <gtest/gtest.h>

#include "game/journal/JournalHelper.h"
#include "game/journal/JournalSave.h"
#include "game/lifecycle/SaveSections.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

using JournalSaveTest = GameFixture;

// A loaded count of debts outside the chain is brought back into it, so the next debt is one the
// table has; a loaded objective without debts is no objective once loading ends.
TEST_F(JournalSaveTest, LoadedObjectiveIsKeptInsideTheChain) {
    struct Case {
        int32_t stack;
        Objective objective;
        int32_t stackAfter;
        Objective objectiveAfter;
    };
    const Case cases[] = {
        {2, {300.5f, 16000}, 2, {300.5f, 16000}},
        {9, {10.0f, 90000}, 4, {10.0f, 90000}},
        {-3, {0.0f, 0}, 0, {-1.0f, -1}},
        {1, {510.0f, -5}, 1, {-1.0f, -1}},
    };
    JournalHelper& journal = JournalHelper::Instance();
    for (const Case& c : cases) {
        JournalSave s;
        s.objective_time_stack = c.stack;
        s.currentObjective = c.objective;
        Restore(s);
        journal.ObjectiveInit();
        EXPECT_EQ(journal.objective_time_stack, c.stackAfter) << c.stack;
        EXPECT_EQ(journal.currentObjective, c.objectiveAfter) << c.stack;
    }
}

// A new record holds no objective: debts 0 loads as none.
TEST_F(JournalSaveTest, NewRecordHasNoObjective) {
    FinishLoading();
    PlayerData fresh;
    SaveSections::Restore(fresh);
    JournalHelper::Instance().ObjectiveInit();
    EXPECT_EQ(JournalHelper::Instance().currentObjective, Objective(-1.0f, -1));
    EXPECT_FALSE(JournalHelper::Instance().gameOver);
}

}  // namespace
}  // namespace gunworks::testing
