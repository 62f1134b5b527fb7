#pragma once
#include <cstdint>

#include "game/journal/Objective.h"

namespace gunworks {

// JournalHelper's share of the game file: how the game ended, the debt being run down and how many
// debts have been set, and whether the tutorial is switched off.
struct JournalSave {
    bool gameOver = false;
    bool gameWin = false;
    Objective currentObjective{0.0f, 0};
    bool tutorialHide = false;
    int32_t objective_time_stack = 0;

    bool operator==(const JournalSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, JournalSave& s) {
    ar.Field("gameOver", s.gameOver);
    ar.Field("gameWin", s.gameWin);
    ar.Field("currentObjective", s.currentObjective);
    ar.Field("tutorialHide", s.tutorialHide);
    ar.Field("objective_time_stack", s.objective_time_stack);
}

void Capture(JournalSave& s);
// A count outside 0..4 is not trusted: it is clamped, so the debts that follow stay in the table.
void Restore(const JournalSave& s);

}  // namespace gunworks
