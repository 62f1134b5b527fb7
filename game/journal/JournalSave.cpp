/*
 * Copies the journal's part of a game to its saved record and back; play time, warning counters
 * and play records are not included.
 */
#include "game/journal/JournalSave.h"

#include <algorithm>

#include "game/journal/JournalHelper.h"

namespace gunworks {

void Capture(JournalSave& s) {
    const JournalHelper& j = JournalHelper::Instance();
    s.gameOver = j.gameOver;
    s.gameWin = j.gameWin;
    s.currentObjective = j.currentObjective;
    s.tutorialHide = j.tutorialHide;
    s.objective_time_stack = j.objective_time_stack;
}

void Restore(const JournalSave& s) {
    JournalHelper& j = JournalHelper::Instance();
    j.gameOver = s.gameOver;
    j.gameWin = s.gameWin;
    j.currentObjective = s.currentObjective;
    j.tutorialHide = s.tutorialHide;
    // A count of 7 becomes 4, where Objective_New sets no further debt.
    j.objective_time_stack = std::clamp(s.objective_time_stack, 0, JournalHelper::LastDebtTime);
}

}  // namespace gunworks
