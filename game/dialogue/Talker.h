#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/routines/Routine.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Button;
class Image;
class Node;
class Typewriter;
}  // namespace engine

namespace gunworks {

// A frame that lights up controls of other panels while a line talks about them. `frame` is the
// node a line switches on; its child "Frame" is drawn around `targets` (their screen rects joined)
// whenever one of them is on screen, so it follows the layout at any window size.
struct HighlightFrame {
    engine::Node* frame = nullptr;
    engine::Image* image = nullptr;
    std::vector<engine::Node*> targets;
};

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
    // The typing tick and its volume.
    static constexpr int kTickCue = 0;
    static constexpr float kTickVolume = 0.75f;
    // Pixels a frame stands out around its controls.
    static constexpr float kFramePad = 8.0f;

    // First and last line of each dialogue in String_Dialogue, both inclusive.
    static constexpr std::array<std::array<int32_t, 2>, kDialogueCount> dialogueSEP{{
        {0, 3},   {4, 4},   {5, 7},   {8, 8},   {9, 13},  {14, 14}, {15, 17}, {18, 20},
        {21, 22}, {23, 23}, {24, 24}, {25, 27}, {28, 29}, {30, 30}, {31, 31}, {32, 36},
        {37, 39}, {40, 45}, {46, 47}, {48, 48}, {49, 49}, {50, 50}, {51, 51},
    }};

    void Bind(engine::Binder& b) override;
    // Places the lit frames over their controls and the box clear of them, in real time.
    void Update(float frameSeconds) override;

    // End of start-up: wires the typewriters and the next controls, hides the panel.
    void Talker_Init();
    // Starts dialogue `num`; a number that is not a whole dialogue only records the stage.
    void DialogueStart(float num, bool replay);
    // The replay control: the last dialogue reached, again, without moving the stage.
    void LastTutoReplay();
    // The replay control shows while the tutorial runs and until its last dialogue is reached.
    void TutoReplayCheckLast();
    // Moves the stage on by 0.1 at once (so the same action cannot count twice), then starts
    // dialogue `num` after a short real-time wait.
    void NextDialogueInvoke(int num);
    // Hides every highlight frame.
    void ResetHighLightObject();
    // A new company: no dialogue on screen, nothing lit, nothing left to say.
    void DialogueReset();
    // After a change of language: the line on screen and the lines still to come, in the new text.
    void DialogueTextRefresh();

    // Whether the tutorial runs (not switched off for this game) and stands below stage `stage`.
    bool TutorialBelow(float stage) const;
    // Whether the tutorial is switched off for this game (the journal keeps it).
    static bool TutorialHidden();
    bool DialogueShown() const;

    void HandlePrintNextClicked();
    void HandleCharacterPrinted(const std::string& printedCharacter);
    void HandlePrintCompleted() {}

    // Tutorial stage; N running, N + 0.5 waiting for the action that opens N + 1.
    float dialogueNum = 0.0f;

    engine::Node* dialoguePanel = nullptr;
    float tempSpeed = 1.0f;
    bool replay = false;
    int32_t dialogueOrderCount = 0;
    int32_t dialogue_TempNum = 0;
    engine::Button* printNextButton = nullptr;
    // Lines of the dialogue not shown yet, the next first.
    std::vector<std::string> dialogueLines;
    engine::Typewriter* dialogueTyper = nullptr;
    engine::Image* dialogue_Portrait = nullptr;
    engine::Button* dialogue_BG = nullptr;
    // The box with the portrait and the line; it moves clear of the lit frames.
    engine::Node* dialogueBox = nullptr;
    std::string image_Velka = "portrait_velka";
    std::string image_Doran = "portrait_doran";

    HighlightFrame highlight_DemolishButton, highlight_GameSpeed, highlight_MakingButton, highlight_AUTO,
        highlight_Manufacture, highlight_fairPrice, highlight_MarketButton, highlight_Texts, highlight_beaker,
        highlight_Quantity, highlight_Price, highlight_Policy, highlight_Parts, highlight_DetailParts;

    // The ending letter's typewriter, when the cut scenes provide one: it ticks like a dialogue.
    engine::Typewriter* eventTyper = nullptr;

    // Where the box may stand, in the order it is tried: above the bottom bar, under the top bar.
    // Returns the first of `places` that no frame in `frames` overlaps, else the least covered one.
    static size_t ClearestPlace(const std::vector<engine::Rect>& places,
                                const std::vector<engine::Rect>& frames);

  private:
    void Dialogue_SubMethod();
    void ShowScript();
    void DialogueEnd();
    void LineActions(int32_t dialogue, int32_t c);
    void Light(HighlightFrame& h);
    void PlaceFrames();
    void PlaceDialogueBox();
    std::vector<HighlightFrame*> Frames();
    engine::Routine InvokeAfter(int num);
    // The line of String_Dialogue at `index`, or nothing when the text has no such line.
    static std::string DialogueLine(int32_t index);

    bool handlersWired_ = false;
    engine::Node* touchGuard_ = nullptr;
    uint64_t shownFrame_ = 0;
    float pulse_ = 0.0f;
};

}  // namespace gunworks
