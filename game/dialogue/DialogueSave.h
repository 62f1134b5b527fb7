#pragma once

namespace gunworks {

// Talker's share of the game file: the tutorial stage, and whether this game was started with the
// tutorial switched off. Nothing of a running dialogue is kept: a game saved during one starts it
// again from its first line.
struct DialogueSave {
    float dialogueNum = 0.0f;
    bool tutorialHide = false;

    bool operator==(const DialogueSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, DialogueSave& s) {
    ar.Field("dialogueNum", s.dialogueNum);
    ar.Field("tutorialHide", s.tutorialHide);
}

// Whether a loaded stage is one the game can stand at: a finite number from 0 to just past the
// last dialogue.
bool IsSoundStage(float dialogueNum);

void Capture(DialogueSave& s);
// A stage the game could not have reached starts the tutorial over (stage 0).
void Restore(const DialogueSave& s);

}  // namespace gunworks
