#include "game/ui/AlarmHelper.h"

#include <algorithm>

#include "engine/layout/Binder.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/lifecycle/Game.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

namespace {

constexpr const char* kStrip = "/InGameCanvas/NoticePanel";

template <class T>
T PopFront(std::vector<T>& queue) {
    T front = queue.front();
    queue.erase(queue.begin());
    return front;
}

}  // namespace

void AlarmHelper::Bind(engine::Binder& b) {
    notice_panel = b.Find<engine::Node>(kStrip);
    notice_text = b.Find<engine::Label>(std::string(kStrip) + "/NoticeText");
    b.Console()
        .Field("notice_text", notice_text)
        .Field("notice_panel", notice_panel)
        .Field("panelX", panelX)
        .Field("removeLength", removeLength)
        .Field("popUpNum", popUpNum)
        .ReadOnly("skipTimers.Count", [this] { return static_cast<int>(skipTimers.size()); })
        .Operation("NoticeCreate", [this](std::string text, int popUp) { NoticeCreate(text, popUp); })
        .Operation("Skip_Notice", [this](bool all) { Skip_Notice(all); })
        .Operation("TextFade", [this] { TextFade(); });
}

void AlarmHelper::Start() {
    if (notice_panel) panelX = notice_panel->rect.size.x;
    removeLength.clear();
    skipTimers.clear();
    popUpNum.clear();
    TextFade();
}

void AlarmHelper::NoticeCreate(const std::string& text, int popUp) {
    if (notice_panel) notice_panel->SetActive(true);
    removeLength.push_back(static_cast<int>(text.size()) + 1);
    if (notice_text) notice_text->SetText(notice_text->Text() + text + "\n");
    SetPreferredSize();
    popUpNum.push_back(popUp);
    skipTimers.push_back(platform().scheduler.Start(TextFadeTimer(kFadeSeconds), this));
}

engine::Routine AlarmHelper::TextFadeTimer(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (!skipTimers.empty()) PopFront(skipTimers);
    if (!popUpNum.empty()) PopFront(popUpNum);
    TextFade_Sub();
}

void AlarmHelper::TextFade_Sub() {
    if (removeLength.empty()) return;
    const size_t n = static_cast<size_t>(PopFront(removeLength));
    if (notice_text) {
        const std::string& text = notice_text->Text();
        notice_text->SetText(n < text.size() ? text.substr(n) : std::string());
    }
    SetPreferredSize();
    if (!notice_text || notice_text->Text().empty()) TextFade();
}

void AlarmHelper::TextFade() {
    if (notice_panel) notice_panel->SetActive(false);
    if (notice_text) notice_text->SetText("");
}

void AlarmHelper::SetPreferredSize() {
    if (!notice_panel || !notice_text) return;
    float w = notice_text->PreferredWidth() + 5.0f;
    w = std::max(w, panelX * 0.5f);
    const float h = notice_text->PreferredHeight();
    notice_panel->rect.size = {w + 12.0f, h + 20.0f};
    notice_text->node().rect.size = {w, h + 5.0f};
    notice_text->node().rect.anchoredPosition = {1.0f, -1.0f};
}

void AlarmHelper::Skip_Notice(bool ALL) {
    if (skipTimers.empty()) return;
    if (ALL) {
        const bool journal = std::find(popUpNum.begin(), popUpNum.end(), kPopUpJournal) != popUpNum.end();
        for (engine::RoutineHandle h : skipTimers) platform().scheduler.Stop(h);
        popUpNum.clear();
        removeLength.clear();
        skipTimers.clear();
        TextFade();
        if (journal) ButtonHelper::Instance().ShowPanel(4);
        return;
    }
    platform().scheduler.Stop(PopFront(skipTimers));
    const int code = popUpNum.empty() ? kPopUpNone : PopFront(popUpNum);
    if (code == kPopUpJournal) ButtonHelper::Instance().ShowPanel(4);
    TextFade_Sub();
}

}  // namespace gunworks
