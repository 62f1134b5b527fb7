#include "game/ui/NoticeHistory.h"

#include <algorithm>
#include <array>

#include "engine/format/Format.h"
#include "engine/input/Input.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

namespace {

const std::string kPanel = "/InGameCanvas/NoticeHistoryPanel";
const std::string kButton = "/InGameCanvas/NoticeHistoryButton";
const std::string kStrip = "/InGameCanvas/NoticePanel";
// Rows of the list: their height with the gap under each, and the space above the first.
constexpr float kRowStep = 104.0f;
constexpr float kRowMargin = 6.0f;
// The icon of each panel a notice can come from, by panel number.
constexpr std::array<const char*, ButtonHelper::kPanelCount> kSourceIcons = {
    "btn_panel_map",        "btn_panel_research", "btn_panel_market",
    "btn_panel_gun_making", "btn_panel_journal",  "btn_panel_policies",
};

bool IsPanel(int32_t source) {
    return source >= 0 && source < ButtonHelper::kPanelCount;
}

}  // namespace

void NoticeHistory::Bind(engine::Binder& b) {
    panel_ = &b.Need<engine::Node>(kPanel);
    window_ = &b.Need<engine::Node>(kPanel + "/Window");
    list_ = &b.Need<engine::ScrollView>(kPanel + "/Window/List");
    empty_ = &b.Need<engine::Label>(kPanel + "/Window/Empty");
    button_ = &b.Need<engine::Node>(kButton);
    strip_ = &b.Need<engine::Node>(kStrip);
    b.Wire(kButton, [this] { Show(true); });
    b.Wire(kPanel + "/Window/CloseButton", [this] { Show(false); });
    b.Wire(kPanel + "/Shade", [this] { Show(false); });
    b.Console()
        .ReadOnly("Count", [this] { return static_cast<int32_t>(entries_.size()); })
        .ReadOnly("Shown", [this] { return Shown(); })
        .Field("rowSources", rowSources)
        .Operation("Record", [this](std::string text, int32_t source) { Record(text, source); })
        .Operation("Show", [this](bool show) { Show(show); })
        .Operation("OpenEntry", [this](int32_t index) { OpenEntry(index); })
        .Operation("Clear", [this] { Clear(); });
}

void NoticeHistory::Start() {
    stripTop_ = strip_->rect.anchoredPosition.y;
    buttonTop_ = button_->rect.anchoredPosition.y;
    windowTop_ = window_->rect.offsetMin.y;
    Show(false);
}

void NoticeHistory::Update(float) {
    // The button and the list keep to the strip, which the safe area moves down on a notched screen.
    const float shift = strip_->rect.anchoredPosition.y - stripTop_;
    button_->rect.anchoredPosition.y = buttonTop_ + shift;
    window_->rect.offsetMin.y = windowTop_ - shift;
    if (!Shown()) return;
    // The back key closes the list (on a panel other than the map it also brings the map back), and
    // so does leaving the game: the list is closed when the game shows again.
    if (platform().input.BackPressed() || !panel_->ActiveInHierarchy()) Show(false);
}

void NoticeHistory::Record(const std::string& text, int32_t source) {
    entries_.push_back({text, IsPanel(source) ? source : kSourceNone, JournalHelper::Instance().playtime});
    while (entries_.size() > kCapacity) entries_.pop_front();
    if (Shown()) BuildRows();
}

bool NoticeHistory::Shown() const {
    return panel_ && panel_->ActiveSelf();
}

void NoticeHistory::Show(bool show) {
    if (!panel_) return;
    panel_->SetActive(show);
    if (!show) return;
    BuildRows();
    list_->StopMovement();
    list_->ScrollToTop();
}

void NoticeHistory::OpenEntry(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= rowSources.size()) return;
    const int32_t source = rowSources[static_cast<size_t>(index)];
    if (!IsPanel(source)) return;  // a notice from nowhere in particular: the list stays
    Show(false);
    ButtonHelper::Instance().ShowPanel(source);
}

void NoticeHistory::Clear() {
    entries_.clear();
    if (Shown()) BuildRows();
}

void NoticeHistory::BuildRows() {
    engine::Scene& scene = platform().scene;
    for (engine::Node* row : rows) {
        // Renamed first: a destroyed row stays among the children until the frame ends.
        row->name = "Gone";
        scene.Destroy(*row);
    }
    rows.clear();
    rowSources.clear();
    engine::Node& content = *list_->Content();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[n - 1 - i];  // newest first
        engine::Node& row = scene.Instantiate("NoticeRow", content);
        row.name = "Row" + std::to_string(i);
        row.rect.anchoredPosition = {0.0f, kRowMargin + kRowStep * static_cast<float>(i)};
        engine::Label* time = row.Find("Time") ? row.Find("Time")->Get<engine::Label>() : nullptr;
        engine::Label* text = row.Find("Text") ? row.Find("Text")->Get<engine::Label>() : nullptr;
        engine::Node* icon = row.Find("Source");
        engine::Button* button = row.Get<engine::Button>();
        if (!time || !text || !icon || !icon->Get<engine::Image>() || !button)
            throw engine::BindError(
                "NoticeHistory: the NoticeRow template needs a button with Time and Text labels and a Source "
                "image");
        time->SetText(engine::FormatHoursMinutesSeconds(static_cast<double>(e.playTime)));
        text->SetText(e.text);
        icon->SetActive(IsPanel(e.source));
        if (IsPanel(e.source)) icon->Get<engine::Image>()->sprite = kSourceIcons[static_cast<size_t>(e.source)];
        if (IsPanel(e.source))
            button->onClick.AddListener([this, i] {
                ButtonHelper::Instance().ZClickSound(0);
                OpenEntry(static_cast<int32_t>(i));
            });
        rows.push_back(&row);
        rowSources.push_back(e.source);
    }
    content.rect.size.y = kRowMargin + kRowStep * static_cast<float>(n);
    empty_->node().SetActive(n == 0);
}

}  // namespace gunworks
