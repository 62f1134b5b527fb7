#include "game/dialogue/Talker.h"

#include <cmath>

#include "engine/layout/Binder.h"

namespace gunworks {

void Talker::Bind(engine::Binder& b) {
    b.Console()
        .Field("dialogueNum", dialogueNum)
        .Field("tutorialHide", tutorialHide)
        .Operation("LastTutoReplay", [this] { LastTutoReplay(); })
        .Operation("DialogueStart", [this](float num, bool again) { DialogueStart(num, again); });
}

void Talker::Talker_Init() {}

void Talker::DialogueStart(float num, bool replayRequested) {
    dialogueOrderCount = 0;
    replay = replayRequested;
    if (!replay) dialogueNum = num;
    dialogue_TempNum = static_cast<int32_t>(std::trunc(num));
}

void Talker::LastTutoReplay() {
    DialogueStart(std::floor(dialogueNum), true);
}

void Talker::TutoReplayCheckLast() {}

void Talker::NextDialogueInvoke(int num) {
    dialogueNum += 0.1f;
    DialogueStart(static_cast<float>(num), false);
}

}  // namespace gunworks
