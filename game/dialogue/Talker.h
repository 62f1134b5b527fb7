#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "game/lifecycle/Manager.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace gunworks {

// The advisors' conversation: the tutorial dialogues 0..17 and the debt announcements 18..22. A
// dialogue runs with the clock stopped, reveals its lines letter by letter and lights up frames over
// the controls a line talks about. `dialogueNum` is the tutorial stage the other managers read.
class Talker : public Manager<Talker> {
  public:
    // Number of dialogues, and the first one the second advisor speaks.
    static constexpr int kDialogueCount = 23;
    static constexpr int kDoranFirst = 18;
    // From this stage on the tutorial can no longer be replayed.
    static constexpr float tutoLast = 17.0f;
    // Real seconds between the player's action and the dialogue it opens.
    static constexpr float kInvokeDelay = 0.3f;

    void Bind(engine::Binder& b) override;

    // End of start-up: wires the typewriters and the next controls, hides the panel.
    void Talker_Init();
    // Starts dialogue `num`; a number that is not a whole dialogue only records the stage.
    void DialogueStart(float num, bool replay);
    // The replay control: the last dialogue reached, again, without moving the stage.
    void LastTutoReplay();
    void TutoReplayCheckLast();
    // Moves the stage on by 0.1 at once, then starts dialogue `num` after a short real-time wait.
    void NextDialogueInvoke(int num);

    // True while the first order's timer and the rivals are held for the tutorial.
    bool TutorialActive() const { return !tutorialHide; }

    // Tutorial stage; N running, N + 0.5 waiting for the action that opens N + 1.
    float dialogueNum = 0.0f;
    // Set when a game was started with the tutorial switched off.
    bool tutorialHide = false;
    float tempSpeed = 1.0f;
    bool replay = false;
    int32_t dialogueOrderCount = 0;
    int32_t dialogue_TempNum = 0;
    std::deque<std::string> dialogueLines;

    // First and last line of each dialogue in String_Dialogue, both inclusive.
    static constexpr std::array<std::array<int32_t, 2>, kDialogueCount> dialogueSEP{{
        {0, 3},   {4, 4},   {5, 7},   {8, 8},   {9, 13},  {14, 14}, {15, 17}, {18, 20},
        {21, 22}, {23, 23}, {24, 24}, {25, 27}, {28, 29}, {30, 30}, {31, 31}, {32, 36},
        {37, 39}, {40, 45}, {46, 47}, {48, 48}, {49, 49}, {50, 50}, {51, 51},
    }};
};

}  // namespace gunworks
