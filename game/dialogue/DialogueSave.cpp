#include "game/dialogue/DialogueSave.h"

#include <cmath>

#include "game/dialogue/Talker.h"

namespace gunworks {

void Capture(DialogueSave& s) {
    s.dialogueNum = Talker::Instance().dialogueNum;
}

void Restore(const DialogueSave& s) {
    const float stage = s.dialogueNum;
    Talker::Instance().dialogueNum = std::isfinite(stage) && stage >= 0.0f ? stage : 0.0f;
}

}  // namespace gunworks
