#pragma once
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "game/lifecycle/Manager.h"
#include "game/ui/NoticeHistory.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace gunworks {

// The notice strip: short messages one per line, newest at the bottom. Each line fades by itself
// 3.5 seconds (real time) after it was posted, oldest first; a tap on the strip dismisses the oldest
// line, the other control every line. A line posted with pop-up code 0 opens the journal when the
// player dismisses it.
class AlarmHelper : public Manager<AlarmHelper> {
  public:
    // How long a line stays, in real seconds.
    static constexpr float kFadeSeconds = 3.5f;
    // The pop-up code that opens the journal; every other code opens nothing.
    static constexpr int kPopUpJournal = 0;
    static constexpr int kPopUpNone = -1;
    // Where a notice came from, for the notice history: the panel numbers of ButtonHelper::ShowPanel,
    // the in-game menu last.
    static constexpr int kFromNone = -1;
    static constexpr int kFromMap = 0;
    static constexpr int kFromResearch = 1;
    static constexpr int kFromMarket = 2;
    static constexpr int kFromGunMaking = 3;
    static constexpr int kFromJournal = 4;
    static constexpr int kFromPolicies = 5;
    static constexpr int kFromMenu = 6;

    void Bind(engine::Binder& b) override;
    // Reads the laid-out width and hides the empty strip.
    void Start() override;

    // Appends one line (rich text, no line break needed) with its pop-up code, and keeps it in the
    // notice history with the panel it came from (kFrom...), which a tap in the history opens.
    void NoticeCreate(const std::string& text, int popUp = kPopUpNone, int source = kFromNone);
    // The same for a notice made of the game's text, which the history writes again in the language
    // shown when it is read.
    void NoticeCreate(const NoticeLine& line, int popUp, int source);
    // What a tapped notice opens: panel `panel` of ButtonHelper::ShowPanel (the menu for the panel
    // count). Dismissing a line with pop-up code 0 opens the journal through it, and so does a tap
    // on a row of the notice history for the row's panel.
    void NoticeOpen(int panel);
    // The strip's tap controls: the oldest line, or every line.
    void Skip_Notice(bool ALL);
    // Hides the strip and empties its text.
    void TextFade();

    engine::Label* notice_text = nullptr;
    engine::Node* notice_panel = nullptr;
    float panelX = 0.0f;
    // First in, first out, one entry per visible line in posting order (the oldest first): the
    // characters (bytes) it takes in the label text with its line break, its pending fade routine
    // and its pop-up code. There are never more than a handful of lines, so a list serves as a queue.
    std::vector<int> removeLength;
    std::vector<engine::RoutineHandle> skipTimers;
    std::vector<int> popUpNum;

  private:
    // The strip's tap control, never smaller than a finger.
    engine::Node* tapArea = nullptr;
    void Post(const std::string& text, int popUp);
    void SetPreferredSize();
    void TextFade_Sub();
    engine::Routine TextFadeTimer(float seconds);
};

}  // namespace gunworks
