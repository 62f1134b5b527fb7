/*
 * Copies the tutorial stage and the hidden flag between Talker and its saved record, checking the
 * stage on the way back.
 */
#include "game/dialogue/DialogueSave.h"

#include <cmath>

#include "game/dialogue/Talker.h"

namespace gunworks {

// NaN and infinity are refused before the range is compared.
bool IsSoundStage(float dialogueNum) {
    // 22.6 is the stage of a game won through its last dialogue.
    return std::isfinite(dialogueNum) && dialogueNum >= 0.0f &&
           dialogueNum <= static_cast<float>(Talker::kDialogueCount) - 0.4f;
}

void Capture(DialogueSave& s) {
    const Talker& talker = Talker::Instance();
    s.dialogueNum = talker.dialogueNum;
    s.tutorialHide = talker.tutorialHide;
}

void Restore(const DialogueSave& s) {
    Talker& talker = Talker::Instance();
    talker.dialogueNum = IsSoundStage(s.dialogueNum) ? s.dialogueNum : 0.0f;
    talker.tutorialHide = s.tutorialHide;
}

}  // namespace gunworks
