/*
 * Runs the advisors' dialogues: it stops the clock, feeds lines one at a time to a typewriter, and
 * lights frames around the controls a line talks about. DialogueStart queues the lines that
 * dialogueSEP assigns to a dialogue, ShowScript takes one at each step, and an empty queue leads
 * to DialogueEnd, which sets the game speed again and moves the stage on. Bind must come before
 * Talker_Init, which wires only the widgets already found. dialogue_TempNum and dialogueOrderCount
 * together say which line is on screen, and both the line actions and a change of language work
 * from them.
 */
#include "game/dialogue/Talker.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/layout/Binder.h"
#include "engine/loop/FrameLoop.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Typewriter.h"
#include "game/data/TextHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

const std::string kCanvas = "/InGameCanvas";
const std::string kBottom = "/InGameCanvas/Body/BottomPanel";
// kDesign and kMake are built from kBottom when the program starts. Constants of one source file
// are initialised from top to bottom, so these two must stay below it.
const std::string kDesign = kBottom + "/GunMakingPanel/Content/Page/Content/Design";
const std::string kMake = kBottom + "/GunMakingPanel/Content/Page/Content/Manufacture/Controls";

// Panel numbers of ButtonHelper.ShowPanel.
constexpr int kMapPanel = 0, kResearchPanel = 1, kMarketPanel = 2, kGunMakingPanel = 3, kJournalPanel = 4,
              kPolicyPanel = 5;

// Each frame by name, with the controls it is drawn around.
struct FrameTargets {
    // A pointer to member, not an address: the table is static and holds no object, so each use
    // applies the entry to its own Talker with this->*.
    HighlightFrame Talker::*member;
    const char* name;
    std::vector<std::string> targets;
};

const std::vector<FrameTargets>& FrameTable() {
    // Built once, on the first call. Bind, Frames and PlaceFrames all walk this table, so a new
    // frame needs its member in the class and one row here.
    static const std::vector<FrameTargets> table = {
        {&Talker::highlight_DemolishButton, "highlight_DemolishButton", {kBottom + "/DemolishButton"}},
        {&Talker::highlight_GameSpeed,
         "highlight_GameSpeed",
         {kCanvas + "/TopBar/SpeedButton0", kCanvas + "/TopBar/SpeedButton1",
          kCanvas + "/TopBar/SpeedButton2"}},
        {&Talker::highlight_MakingButton, "highlight_MakingButton", {kBottom + "/BottomBar/GunMakingButton"}},
        {&Talker::highlight_AUTO, "highlight_AUTO", {kDesign + "/AutoButton"}},
        {&Talker::highlight_Manufacture, "highlight_Manufacture", {kMake + "/MakeButton"}},
        {&Talker::highlight_fairPrice, "highlight_fairPrice", {kMake + "/AffordablePriceLarge"}},
        {&Talker::highlight_MarketButton, "highlight_MarketButton", {kBottom + "/BottomBar/MarketButton"}},
        {&Talker::highlight_Texts, "highlight_Texts", {kBottom + "/MarketPanel/Goods/Header"}},
        {&Talker::highlight_beaker, "highlight_beaker", {kBottom + "/BottomBar/ResearchButton"}},
        {&Talker::highlight_Quantity, "highlight_Quantity", {kMake + "/QuantityInput"}},
        {&Talker::highlight_Price, "highlight_Price", {kMake + "/PriceInput"}},
        {&Talker::highlight_Policy, "highlight_Policy", {kBottom + "/BottomBar/PolicyButton"}},
        {&Talker::highlight_Parts, "highlight_Parts", {kDesign + "/PartsDropdown"}},
        {&Talker::highlight_DetailParts, "highlight_DetailParts", {kDesign + "/PartsList"}},
    };
    return table;
}

// Area shared by two rectangles. With a = {0, 0, 10, 10} and b = {6, 4, 10, 10}, w = 10 - 6 = 4
// and h = 10 - 4 = 6, which gives 24. Rectangles that only touch give 0.
float Area(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    // Both sides are tested because two negative ones, from rectangles apart in both directions,
    // would multiply to a positive area.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

}  // namespace

void Talker::Bind(engine::Binder& b) {
    dialoguePanel = &b.Need<engine::Node>(kCanvas + "/DialoguePanel");
    dialogueBox = &b.Need<engine::Node>(kCanvas + "/DialoguePanel/Box");
    dialogue_BG = &b.Need<engine::Button>(kCanvas + "/DialoguePanel/Backdrop");
    dialogue_Portrait = &b.Need<engine::Image>(kCanvas + "/DialoguePanel/Box/Portrait");
    // The result is dropped here; Talker_Init fetches this Button again through the portrait's
    // node, to make the portrait a next control as well.
    b.Need<engine::Button>(kCanvas + "/DialoguePanel/Box/Portrait");
    dialogueTyper = &b.Need<engine::Typewriter>(kCanvas + "/DialoguePanel/Box/Line");
    printNextButton = &b.Need<engine::Button>(kCanvas + "/DialoguePanel/Box/NextButton");
    touchGuard_ = &b.Need<engine::Node>(kCanvas + "/DialoguePanel/TouchGuard");
    eventTyper = &b.Need<engine::Typewriter>("/EventCutSceneCanvas/Ending/Letter/Text");
    for (const FrameTargets& f : FrameTable()) {
        HighlightFrame& h = this->*f.member;
        const std::string path = kCanvas + "/TutorialHighlights/" + f.name;
        h.frame = &b.Need<engine::Node>(path);
        h.image = &b.Need<engine::Image>(path + "/Frame");
        // Emptied first, so that binding again does not list the same targets twice.
        h.targets.clear();
        for (const std::string& t : f.targets) h.targets.push_back(&b.Need<engine::Node>(t));
    }
    b.Wire(kCanvas + "/TutorialReplayPanel/ReplayButton", [this] { LastTutoReplay(); });

    engine::Console::ClassScope& c = b.Console();
    // The names given here are what the console knows the fields by. tutorialHide is a property
    // because JournalHelper holds the value and this class keeps no copy of it.
    c.Field("dialogueNum", dialogueNum)
        .Property(
            "tutorialHide", [] { return TutorialHidden(); },
            [](bool hide) { JournalHelper::Instance().tutorialHide = hide; })
        .Field("dialoguePanel", dialoguePanel)
        .Field("tempSpeed", tempSpeed)
        .Field("replay", replay)
        .Field("dialogueOrderCount", dialogueOrderCount)
        .Field("dialogue_TempNum", dialogue_TempNum)
        .Field("printNextButton", printNextButton)
        .Field("dialogueLines", dialogueLines)
        .Field("dialogueTyper", dialogueTyper)
        .Field("dialogue_Portrait", dialogue_Portrait)
        .Field("dialogue_BG", dialogue_BG)
        .Field("dialogueBox", dialogueBox)
        .Field("eventTyper", eventTyper)
        .Field("image_Velka", image_Velka)
        .Field("image_Doran", image_Doran)
        .ReadOnly("tutoLast", [] { return tutoLast; })
        .ReadOnly("dialogueShown", [this] { return DialogueShown(); })
        .ReadOnly("dialogueTyper.isRevealing",
                  [this] { return dialogueTyper && dialogueTyper->IsRevealing(); })
        .ReadOnly("eventTyper.isRevealing", [this] { return eventTyper && eventTyper->IsRevealing(); })
        .Operation("Talker_Init", [this] { Talker_Init(); })
        .Operation("DialogueStart", [this](float num, bool again) { DialogueStart(num, again); })
        .Operation("LastTutoReplay", [this] { LastTutoReplay(); })
        .Operation("TutoReplayCheckLast", [this] { TutoReplayCheckLast(); })
        .Operation("NextDialogueInvoke", [this](int num) { NextDialogueInvoke(num); })
        .Operation("ResetHighLightObject", [this] { ResetHighLightObject(); })
        .Operation("DialogueReset", [this] { DialogueReset(); })
        .Operation("DialogueTextRefresh", [this] { DialogueTextRefresh(); })
        .Operation("HandlePrintNextClicked", [this] { HandlePrintNextClicked(); });
    for (const FrameTargets& f : FrameTable()) c.Field(f.name, (this->*f.member).frame);
}

// The pointers lead to members of this object, so they hold as long as the Talker does. The list
// is built anew at each call.
std::vector<HighlightFrame*> Talker::Frames() {
    std::vector<HighlightFrame*> out;
    for (const FrameTargets& f : FrameTable()) out.push_back(&(this->*f.member));
    return out;
}

void Talker::Talker_Init() {
    // Listeners add up. Without this flag a second call would tick twice for a letter, and one
    // click would finish a line and at once move past it.
    if (!handlersWired_) {
        handlersWired_ = true;
        // The typewriters report a code point, while HandleCharacterPrinted takes text, so each
        // character is encoded as UTF-8 on the way.
        auto tick = [this](char32_t c) { HandleCharacterPrinted(engine::utf8::Encode(c)); };
        if (dialogueTyper) {
            dialogueTyper->onPrintCompleted.AddListener([this] { HandlePrintCompleted(); });
            dialogueTyper->onCharacterPrinted.AddListener(tick);
        }
        // The ending letter ticks as well, and its end shows the scene's next button.
        if (eventTyper) {
            eventTyper->onCharacterPrinted.AddListener(tick);
            eventTyper->onPrintCompleted.AddListener([] { JournalHelper::Instance().AfterTextEnd(); });
        }
        // The next button, the portrait and the backdrop all do the same thing. A control that is
        // missing is passed over.
        for (engine::Button* next :
             {printNextButton, dialogue_Portrait ? dialogue_Portrait->node().Get<engine::Button>() : nullptr,
              dialogue_BG})
            if (next) next->onClick.AddListener([this] { HandlePrintNextClicked(); });
    }
    if (dialoguePanel) dialoguePanel->SetActive(false);
}

// Asks for the whole hierarchy, so a panel that is switched on under a hidden canvas does not
// count as shown.
bool Talker::DialogueShown() const {
    return dialoguePanel && dialoguePanel->ActiveInHierarchy();
}

// An index outside the text gives an empty line instead of a failure. DialogueStart still queues
// that line, so the line numbers LineActions goes by stay in step with dialogueSEP.
std::string Talker::DialogueLine(int32_t index) {
    const std::vector<std::string>& lines = TextHelper::Instance().String_Dialogue;
    return index >= 0 && static_cast<size_t>(index) < lines.size() ? lines[static_cast<size_t>(index)]
                                                                   : std::string();
}

bool Talker::TutorialHidden() {
    return JournalHelper::Instance().tutorialHide;
}

// At stage 9.5, TutorialBelow(10) holds and TutorialBelow(9.5) does not. With the tutorial
// switched off the answer is false at any stage.
bool Talker::TutorialBelow(float stage) const {
    return !TutorialHidden() && dialogueNum < stage;
}

void Talker::DialogueStart(float num, bool replayRequested) {
    const Main& main = Main::Instance();
    // While the game loads or is paused the request is dropped whole: not even the stage is
    // recorded.
    if (main.loading || main.pause) return;
    // Only the tutorial dialogues are held back by the switch. The second advisor's, from
    // kDoranFirst on, play in either case.
    if (num < static_cast<float>(kDoranFirst) && TutorialHidden()) return;
    dialogueOrderCount = 0;
    replay = replayRequested;
    // A replay leaves the stage where it stands, and dialogue_TempNum below carries the dialogue
    // that is really spoken. Replaying at stage 9.5 speaks dialogue 9 while dialogueNum stays 9.5.
    if (!replay) dialogueNum = num;
    dialogue_TempNum = static_cast<int32_t>(std::trunc(num));
    // Only a whole dialogue number is shown; any other stage is recorded and waits for its trigger.
    if (num != std::floor(num) || num < 0.0f || num >= static_cast<float>(kDialogueCount)) return;
    if (dialogue_Portrait)
        dialogue_Portrait->sprite = num < static_cast<float>(kDoranFirst) ? image_Velka : image_Doran;
    // Lines left over from a dialogue that was cut short must not run into this one.
    dialogueLines.clear();
    const auto& sep = dialogueSEP[static_cast<size_t>(dialogue_TempNum)];
    // Both ends are inclusive: dialogue 4 has {9, 13}, so it queues five lines, 9 to 13.
    for (int32_t i = sep[0]; i <= sep[1]; ++i) dialogueLines.push_back(DialogueLine(i));
    Dialogue_SubMethod();
}

void Talker::Dialogue_SubMethod() {
    // The speed has to be read before the next line sets it to 0, because DialogueEnd returns to
    // this value.
    tempSpeed = Main::Instance().gameSpeed;
    ButtonHelper::Instance().GameSpeedChange(0.0f);
    if (dialoguePanel) dialoguePanel->SetActive(true);
    // A finger that came down in this frame (the tap that placed a building) is pressing on the
    // panel that has just appeared: until the next frame its press lands on the guard.
    bool fingerDown = false;
    for (const engine::Touch& t : platform().input.Touches()) fingerDown = fingerDown || t.began;
    if (touchGuard_) touchGuard_->SetActive(fingerDown);
    // Update compares the frame count with this one and takes the guard away only in a later
    // frame.
    shownFrame_ = platform().loop.FrameCount();
    ShowScript();
}

void Talker::ShowScript() {
    // The frames of the line before go out first, so a line shows only what LineActions lights for
    // it. This also clears the last line's frames when the dialogue ends.
    ResetHighLightObject();
    if (dialogueLines.empty()) {
        DialogueEnd();
        return;
    }
    std::string line = std::move(dialogueLines.front());
    dialogueLines.erase(dialogueLines.begin());
    if (dialogueTyper) dialogueTyper->Play(std::move(line));
    // c is the count before this line, so the first line of a dialogue is 0.
    const int32_t c = dialogueOrderCount++;
    LineActions(dialogue_TempNum, c);
    // The frames go first: PlaceDialogueBox reads their rectangles and whether their images are
    // visible, and PlaceFrames sets both. The panels opened by LineActions must be up before
    // either, since a frame is drawn only around targets that are active.
    PlaceFrames();
    PlaceDialogueBox();
}

// What a line opens and lights, by dialogue and by the number of lines of it shown before.
void Talker::LineActions(int32_t dialogue, int32_t c) {
    ButtonHelper& buttons = ButtonHelper::Instance();
    switch (dialogue) {
        case 4:
            if (c == 4) {
                buttons.ShowPanel(kMapPanel);
                Light(highlight_DemolishButton);
            }
            break;
        case 6:
            if (c == 1) {
                buttons.ShowPanel(kMapPanel);
                Light(highlight_DemolishButton);
            } else if (c == 2) {
                Light(highlight_GameSpeed);
            }
            break;
        case 9:
            if (c == 0) Light(highlight_MakingButton);
            break;
        case 10:
            if (c == 0) {
                buttons.ShowPanel(kGunMakingPanel);
                Light(highlight_AUTO);
            }
            break;
        case 11:
            if (c == 1) {
                buttons.ShowPanel(kGunMakingPanel);
                Light(highlight_DetailParts);
                Light(highlight_Parts);
            } else if (c == 2) {
                buttons.ShowPanel(kGunMakingPanel);
                Light(highlight_Manufacture);
                Light(highlight_Quantity);
                Light(highlight_Price);
            }
            break;
        case 12:
            if (c == 0) {
                buttons.ShowPanel(kGunMakingPanel);
                Light(highlight_fairPrice);
            } else if (c == 1) {
                Light(highlight_MarketButton);
            }
            break;
        case 13:
            buttons.ShowPanel(kMarketPanel);
            break;
        case 14:
            // Outside a replay the panel on screen is left as it is; a replay can begin with
            // another panel open, so it opens the market itself.
            if (replay) buttons.ShowPanel(kMarketPanel);
            break;
        case 15:
            if (c == 0) {
                if (replay) buttons.ShowPanel(kMarketPanel);
                Light(highlight_Texts);
            } else if (c == 4) {
                Light(highlight_beaker);
            }
            break;
        case 16:
            if (c == 0 || c == 1) {
                buttons.ShowPanel(kResearchPanel);
                buttons.ResearchPanelShow(c);
            } else if (c == 2) {
                Light(highlight_Policy);
            }
            break;
        case 17:
            // Dialogue 17 has six lines, 40 to 45: the first three go with the policy panel and
            // the last three with the journal.
            buttons.ShowPanel(c <= 2 ? kPolicyPanel : kJournalPanel);
            break;
        case 18:
        case 19:
        case 20:
        case 21:
            buttons.ShowPanel(kJournalPanel);
            break;
        default:
            break;
    }
}

void Talker::Light(HighlightFrame& h) {
    if (h.frame) h.frame->SetActive(true);
}

void Talker::ResetHighLightObject() {
    for (HighlightFrame* h : Frames())
        if (h->frame) h->frame->SetActive(false);
}

// Unlike DialogueEnd, this neither moves dialogueNum nor brings back tempSpeed: the stage and the
// game speed stay as they are.
void Talker::DialogueReset() {
    if (dialoguePanel) dialoguePanel->SetActive(false);
    dialogueLines.clear();
    dialogueOrderCount = 0;
    replay = false;
    ResetHighLightObject();
}

void Talker::HandlePrintNextClicked() {
    if (!DialogueShown()) return;
    // A click on a line still appearing only completes it; the next click moves on. So no line can
    // be passed before it has been shown whole.
    if (dialogueTyper && dialogueTyper->IsRevealing()) {
        dialogueTyper->Skip();
        return;
    }
    ShowScript();
}

void Talker::HandleCharacterPrinted(const std::string& printedCharacter) {
    // Spaces and line breaks make no sound.
    if (printedCharacter == " " || printedCharacter == "\n") return;
    SoundHelper::Instance().PlayOnce(kTickCue, kTickVolume);
}

void Talker::DialogueEnd() {
    if (dialoguePanel) dialoguePanel->SetActive(false);
    ButtonHelper& buttons = ButtonHelper::Instance();
    // Tested before the stage moves below, since only a stage of exactly 0 marks the first
    // dialogue. A replay of it finds the stage already past 0 and gets its old speed back.
    if (dialogueNum != 0.0f) {
        buttons.GameSpeedChange(tempSpeed);
    } else {
        // The first dialogue of a game lets the clock run, whatever speed it found, and starts the
        // music that the opening scene may have silenced.
        buttons.GameSpeedChange(1.0f);
        SoundHelper& sound = SoundHelper::Instance();
        if (!sound.BGM_Playing()) sound.BGM_Init();
    }
    // Half a step means the dialogue is over and the next one waits: dialogue 9 ends at 9.5. A
    // replay adds nothing. The flag is cleared only after it has been read here.
    if (!replay) dialogueNum += 0.5f;
    replay = false;
    // Comes after the stage has moved, because the control is judged by the new value: the end of
    // dialogue 16 gives 16.5 and keeps it, the end of dialogue 17 gives 17.5 and hides it.
    TutoReplayCheckLast();
    // Reached when dialogue 22 ends, at 22.5. That number and the halves before it are exact in a
    // float, so comparing with == works. The extra 0.1 takes the stage off this value, and a
    // replay ending later does not win the game again.
    if (dialogueNum == static_cast<float>(kDialogueCount) - 0.5f) {
        dialogueNum += 0.1f;
        // The last dialogue read through is the victory.
        JournalHelper::Instance().WinGame();
    }
}

void Talker::LastTutoReplay() {
    // The floor drops the part of the stage that says waiting or invoked: 9.5 and 9.6 both replay
    // dialogue 9.
    DialogueStart(std::floor(dialogueNum), true);
}

void Talker::TutoReplayCheckLast() {
    engine::Node* panel = ButtonHelper::Instance().tutorialReplayPanel;
    if (!panel) return;
    panel->SetActive(!TutorialHidden() && dialogueNum < tutoLast);
}

void Talker::NextDialogueInvoke(int num) {
    // From 9.5 the stage goes to about 9.6. DialogueStart later writes the whole number over it,
    // so the tenths do not pile up.
    dialogueNum += 0.1f;
    platform().scheduler.Start(InvokeAfter(num), this);
}

// The number is taken by value, so the coroutine keeps its own copy across the wait. DialogueStart
// checks loading, pause and the tutorial switch when the wait is over, not when it was asked for.
engine::Routine Talker::InvokeAfter(int num) {
    co_await engine::WaitSeconds(kInvokeDelay);
    DialogueStart(static_cast<float>(num), false);
}

void Talker::DialogueTextRefresh() {
    if (!DialogueShown() || dialogue_TempNum < 0 || dialogue_TempNum >= kDialogueCount) return;
    const auto& sep = dialogueSEP[static_cast<size_t>(dialogue_TempNum)];
    // The index of the line on screen. In dialogue 4 with two lines shown it is 9 + 2 - 1 = 10,
    // and the queue is filled again with 11 to 13.
    const int32_t shown = sep[0] + dialogueOrderCount - 1;
    dialogueLines.clear();
    for (int32_t i = shown + 1; i <= sep[1]; ++i) dialogueLines.push_back(DialogueLine(i));
    if (!dialogueTyper || dialogueOrderCount < 1) return;
    // A line still appearing starts over in the new language; a whole one is shown whole.
    const bool wasRevealing = dialogueTyper->IsRevealing();
    // The state was read just above because Play begins a new reveal and would hide whether the
    // old line had finished.
    dialogueTyper->Play(DialogueLine(shown));
    if (!wasRevealing) dialogueTyper->Skip();
}

void Talker::Update(float frameSeconds) {
    if (touchGuard_ && touchGuard_->ActiveSelf() && platform().loop.FrameCount() > shownFrame_)
        touchGuard_->SetActive(false);
    // Wrapped at 1.2 seconds, the length of one pulse, so the value stays small. PlaceFrames
    // divides by the same 1.2, and the two must change together or the pulse will jump.
    pulse_ = std::fmod(pulse_ + frameSeconds, 1.2f);
    PlaceFrames();
    if (DialogueShown()) PlaceDialogueBox();
}

// Fits each lit frame around whichever of its targets are visible now. The alpha runs from 1 at
// the start of a pulse down to 0.5 at 0.6 seconds and back.
void Talker::PlaceFrames() {
    // A slow pulse, so a lit control catches the eye without hiding what it shows.
    const float alpha = 0.75f + 0.25f * std::cos(pulse_ / 1.2f * 6.2831853f);
    // Straight from the table: a list made every frame cost an allocation a frame.
    for (const FrameTargets& f : FrameTable()) {
        HighlightFrame* h = &(this->*f.member);
        if (!h->frame || !h->frame->ActiveSelf() || !h->image) continue;
        bool any = false;
        engine::Rect joined{};
        for (const engine::Node* t : h->targets) {
            if (!t->ActiveInHierarchy()) continue;
            const engine::Rect r = t->ScreenRect();
            if (!(r.w > 0.0f && r.h > 0.0f)) continue;
            if (!any) {
                joined = r;
            } else {
                // Grows the rectangle to hold both: {10, 10, 20, 20} and {40, 10, 20, 20} join to
                // {10, 10, 50, 20}. With the padding that frame becomes 66 by 36.
                const float x0 = std::min(joined.x, r.x), y0 = std::min(joined.y, r.y);
                const float x1 = std::max(joined.x + joined.w, r.x + r.w);
                const float y1 = std::max(joined.y + joined.h, r.y + r.h);
                joined = {x0, y0, x1 - x0, y1 - y0};
            }
            any = true;
        }
        // Only the image is hidden when no target is visible. The frame node's own switch means
        // that the line has lit it, and turning that off would make the loop skip the frame even
        // after its target came back.
        h->image->node().SetActive(any);
        if (!any) continue;
        const engine::Node* parent = h->frame->Parent();
        const engine::Rect origin = parent ? parent->ScreenRect() : engine::Rect{};
        engine::RectTransform& t = h->frame->rect;
        // With anchors and pivot at 0 the position counts from the parent's origin, so the
        // parent's screen position is taken off the joined rectangle.
        t.anchorMin = t.anchorMax = {0.0f, 0.0f};
        t.pivot = {0.0f, 0.0f};
        t.anchoredPosition = {joined.x - origin.x - kFramePad, joined.y - origin.y - kFramePad};
        t.size = {joined.w + 2.0f * kFramePad, joined.h + 2.0f * kFramePad};
        h->image->color.a = alpha;
    }
}

// Covers of 300 and 120 choose index 1. On a tie the earlier place stays, and an empty list of
// places gives 0. Where frames overlap each other, the shared part counts once for each of them.
size_t Talker::ClearestPlace(const std::vector<engine::Rect>& places,
                             const std::vector<engine::Rect>& frames) {
    size_t best = 0;
    float bestCover = -1.0f;
    for (size_t i = 0; i < places.size(); ++i) {
        float cover = 0.0f;
        for (const engine::Rect& f : frames) cover += Area(places[i], f);
        if (cover == 0.0f) return i;
        if (bestCover < 0.0f || cover < bestCover) {
            best = i;
            bestCover = cover;
        }
    }
    return best;
}

void Talker::PlaceDialogueBox() {
    if (!dialogueBox) return;
    std::vector<engine::Rect> frames;
    // A frame that is lit but has no visible target takes up no room, so it does not push the box
    // away.
    for (HighlightFrame* h : Frames())
        if (h->frame && h->frame->ActiveSelf() && h->image && h->image->node().ActiveSelf())
            frames.push_back(h->image->node().ScreenRect());
    // Above the bottom bar, or under the top bar.
    struct Place {
        engine::Vec2 anchor;
        engine::Vec2 pos;
    };
    static constexpr Place kPlaces[] = {{{0.5f, 1.0f}, {0.0f, -124.0f}}, {{0.5f, 0.0f}, {0.0f, 252.0f}}};
    engine::RectTransform& t = dialogueBox->rect;
    std::vector<engine::Rect> rects;
    // Only the vertical place changes: across, the box spans the canvas as its layout says (a phone's
    // width at most), so it narrows with a narrow canvas.
    auto place = [&t](const Place& p) {
        t.anchorMin.y = t.anchorMax.y = t.pivot.y = p.anchor.y;
        t.anchoredPosition.y = p.pos.y;
    };
    // Each place is tried on the box itself, since its screen rectangle depends on the layout. The
    // box is left at the last one tried, so the chosen place has to be set again at the end.
    for (const Place& p : kPlaces) {
        place(p);
        rects.push_back(dialogueBox->ScreenRect());
    }
    place(kPlaces[ClearestPlace(rects, frames)]);
}

}  // namespace gunworks
