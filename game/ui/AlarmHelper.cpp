#include "game/ui/AlarmHelper.h"

#include <algorithm>

#include "engine/layout/Binder.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Label.h"
#include "game/lifecycle/Game.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/NoticeHistory.h"

namespace gunworks {

namespace {

const std::string kStrip = "/InGameCanvas/NoticePanel";
// The journal's panel number.
constexpr int kJournalPanel = 4;
// The least side of a touch area.
constexpr float kFingerSize = 88.0f;
// The strip keeps this much of its parent's width free on each side, so a long line wraps on the
// screen instead of running off it.
constexpr float kScreenMargin = 12.0f;

template <class T>
T PopFront(std::vector<T>& queue) {
    T front = queue.front();
    queue.erase(queue.begin());
    return front;
}

}  // namespace

void AlarmHelper::Bind(engine::Binder& b) {
    notice_panel = &b.Need<engine::Node>(kStrip);
    notice_text = &b.Need<engine::Label>(kStrip + "/NoticeText");
    tapArea = &b.Need<engine::Node>(kStrip + "/TapArea");
    // A tap dismisses the oldest line; the tab under the strip every line. Both play the click.
    b.Wire(kStrip + "/TapArea", [this] { Skip_Notice(false); });
    b.Wire(kStrip + "/SkipAllButton", [this] { Skip_Notice(true); });
    b.Console()
        .Field("notice_text", notice_text)
        .Field("notice_panel", notice_panel)
        .Field("panelX", panelX)
        .Field("removeLength", removeLength)
        .ReadOnly("skipTimers.Count", [this] { return static_cast<int>(skipTimers.size()); })
        .Field("popUpNum", popUpNum)
        .Operation("NoticeCreate", [this](std::string text, int popUp) { NoticeCreate(text, popUp); })
        .Operation("NoticeCreateFrom",
                   [this](std::string text, int popUp, int source) { NoticeCreate(text, popUp, source); })
        .Operation("NoticeCreateEntry",
                   [this](int entry, std::string arg, int popUp, int source) {
                       NoticeCreate(NoticeLine::FromEntry(entry, arg), popUp, source);
                   })
        .Operation("NoticeOpen", [this](int panel) { NoticeOpen(panel); })
        .Operation("Skip_Notice", [this](bool all) { Skip_Notice(all); })
        .Operation("TextFade", [this] { TextFade(); });
}

void AlarmHelper::Start() {
    panelX = notice_panel->rect.size.x;
    removeLength.clear();
    skipTimers.clear();
    popUpNum.clear();
    TextFade();
}

void AlarmHelper::NoticeCreate(const std::string& text, int popUp, int source) {
    NoticeHistory::Instance().Record(NoticeLine::FromText(text), source);
    Post(text, popUp);
}

void AlarmHelper::NoticeCreate(const NoticeLine& line, int popUp, int source) {
    // The text as posted goes with it, in case a later build's text has no such entry.
    NoticeLine kept = line;
    kept.text = line.Compose();
    NoticeHistory::Instance().Record(kept, source);
    Post(kept.text, popUp);
}

void AlarmHelper::NoticeOpen(int panel) {
    if (panel >= 0 && panel <= ButtonHelper::kPanelCount) ButtonHelper::Instance().ShowPanel(panel);
}

void AlarmHelper::Post(const std::string& text, int popUp) {
    notice_panel->SetActive(true);
    // Counted in characters (code points), so a Korean line is cut off the label as a whole.
    removeLength.push_back(static_cast<int>(engine::utf8::Length(text)) + 1);
    notice_text->SetText(notice_text->Text() + text + "\n");
    SetPreferredSize();
    popUpNum.push_back(popUp);
    skipTimers.push_back(platform().scheduler.Start(TextFadeTimer(kFadeSeconds), this));
}

engine::Routine AlarmHelper::TextFadeTimer(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Every line waits as long and dismissals take the oldest, so the oldest entries are this line's.
    if (!skipTimers.empty()) PopFront(skipTimers);
    if (!popUpNum.empty()) PopFront(popUpNum);
    TextFade_Sub();
}

void AlarmHelper::TextFade_Sub() {
    if (removeLength.empty()) return;
    const size_t n = static_cast<size_t>(PopFront(removeLength));
    const std::string& text = notice_text->Text();
    notice_text->SetText(text.substr(engine::utf8::Prefix(text, n).size()));
    SetPreferredSize();
    if (notice_text->Text().empty()) TextFade();
}

void AlarmHelper::TextFade() {
    notice_panel->SetActive(false);
    notice_text->SetText("");
}

void AlarmHelper::SetPreferredSize() {
    // Measured without the last line break, which would add an empty line under the last one.
    std::string_view shown = notice_text->Text();
    if (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
    const engine::FontMetrics& metrics = engine::DefaultFontMetrics();
    engine::TextStyle oneLine = notice_text->Style();
    oneLine.wrap = false;
    float w = engine::LayoutText(shown, oneLine, {0.0f, 0.0f}, metrics).size.x + 5.0f;
    if (w < panelX * 0.5f) w = panelX * 0.5f;
    if (const engine::Node* parent = notice_panel->Parent()) {
        const float room = parent->ScreenRect().w - 2.0f * kScreenMargin - 12.0f;
        if (room > 0.0f) w = std::min(w, std::max(room, panelX * 0.5f));
    }
    // Wrapped at the label's width, which a long line is held to.
    const float h = engine::LayoutText(shown, notice_text->Style(), {w, 0.0f}, metrics).size.y;
    notice_panel->rect.size = {w + 12.0f, h + 20.0f};
    tapArea->rect.size = {std::max(w + 12.0f, kFingerSize), std::max(h + 20.0f, kFingerSize)};
    engine::Node& label = notice_text->node();
    label.rect.size = {w, h + 5.0f};
    // One to the right of and one below the panel's centre.
    label.rect.anchoredPosition = {1.0f, 1.0f};
}

void AlarmHelper::Skip_Notice(bool ALL) {
    if (skipTimers.empty()) return;
    engine::Scheduler& scheduler = platform().scheduler;
    if (ALL) {
        if (std::find(popUpNum.begin(), popUpNum.end(), kPopUpJournal) != popUpNum.end())
            NoticeOpen(kJournalPanel);
        popUpNum.clear();
        removeLength.clear();
        for (engine::RoutineHandle h : skipTimers) scheduler.Stop(h);
        skipTimers.clear();
        TextFade();
        return;
    }
    scheduler.Stop(PopFront(skipTimers));
    const int code = popUpNum.empty() ? kPopUpNone : PopFront(popUpNum);
    if (code == kPopUpJournal) NoticeOpen(kJournalPanel);
    TextFade_Sub();
}

}  // namespace gunworks
