#include "game/dialogue/DialogueSave.h"

#include <cmath>

#include "game/dialogue/Talker.h"

namespace gunworks {

bool IsSoundStage(float dialogueNum) {
    // 22.6 is the stage of a game won through its last dialogue.
    return std::isfinite(dialogueNum) && dialogueNum >= 0.0f &&
           dialogueNum <= static_cast<float>(Talker::kDialogueCount) - 0.4f;
}

void Capture(DialogueSave& s) {
    s.dialogueNum = Talker::Instance().dialogueNum;
}

void Restore(const DialogueSave& s) {
    Talker::Instance().dialogueNum = IsSoundStage(s.dialogueNum) ? s.dialogueNum : 0.0f;
}

}  // namespace gunworks
