#pragma once

namespace gunworks {

// The talker's share of the game file: the tutorial stage.
struct DialogueSave {
    float dialogueNum = 0.0f;

    bool operator==(const DialogueSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, DialogueSave& s) {
    ar.Field("dialogueNum", s.dialogueNum);
}

void Capture(DialogueSave& s);
// A stage that is negative or not a number is not trusted: the tutorial starts from its beginning.
void Restore(const DialogueSave& s);

}  // namespace gunworks
