/*
 * Keeps a capped log of notices and draws it as a scrolling list, newest first. Record, Clear and
 * SetEntries change `entries` and rebuild the rows only while the panel is shown; a hidden list
 * costs nothing, because Show builds it afresh. A tapped row passes its index to OpenEntry, which
 * looks up the panel in `rowSources`, so rows and sources are always rebuilt together by
 * BuildRows. Bind has to come before Start, which reads the nodes Bind found, and Start before
 * Update, which measures against the positions Start stored.
 */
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
#include "game/data/TextHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

namespace {

const std::string kPanel = "/InGameCanvas/NoticeHistoryPanel";
const std::string kButton = "/InGameCanvas/TopBar/NoticeHistoryButton";
const std::string kStrip = "/InGameCanvas/NoticePanel";
// Rows of the list: their height with the gap under each, and the space above the first.
constexpr float kRowStep = 104.0f;
constexpr float kRowMargin = 6.0f;
// One notch of the mouse wheel scrolls by a row.
constexpr float kWheelStep = kRowStep;
// The icon of each panel a notice can come from, by panel number; the last is the in-game menu.
constexpr std::array<const char*, ButtonHelper::kPanelCount + 1> kSourceIcons = {
    "btn_panel_map",     "btn_panel_research", "btn_panel_market", "btn_panel_gun_making",
    "btn_panel_journal", "btn_panel_policies", "btn_menu",
};

}  // namespace

// With the entry "Sold @ rifles", arg "12" and tail " +50", this gives "Sold 12 rifles +50". An
// entry outside the Content list returns `text` alone, without the tail. Only the first "@" is
// replaced, so one inside `arg` stays as it is.
std::string NoticeLine::Compose() const {
    const auto& content = TextHelper::Instance().String_Content;
    if (entry < 0 || static_cast<size_t>(entry) >= content.size()) return text;
    std::string out = content[static_cast<size_t>(entry)];
    if (const size_t at = out.find('@'); at != std::string::npos) out.replace(at, 1, arg);
    return out + tail;
}

// The upper bound is inclusive because the menu's number is kPanelCount itself; kSourceIcons has
// one element more for it.
bool NoticeHistory::IsSource(int32_t source) {
    return source >= 0 && source <= ButtonHelper::kPanelCount;
}

void NoticeHistory::Bind(engine::Binder& b) {
    panel_ = &b.Need<engine::Node>(kPanel);
    window_ = &b.Need<engine::Node>(kPanel + "/Window");
    list_ = &b.Need<engine::ScrollView>(kPanel + "/Window/List");
    empty_ = &b.Need<engine::Label>(kPanel + "/Window/Empty");
    strip_ = &b.Need<engine::Node>(kStrip);
    b.Wire(kButton, [this] { Show(true); });
    b.Wire(kStrip + "/HistoryButton", [this] { Show(true); });
    b.Wire(kPanel + "/Window/CloseButton", [this] { Show(false); });
    b.Wire(kPanel + "/Shade", [this] { Show(false); });
    b.Console()
        .ReadOnly("Count", [this] { return static_cast<int32_t>(entries.size()); })
        .Field("entries", entries)
        .ReadOnly("Shown", [this] { return Shown(); })
        .Field("rowSources", rowSources)
        .Operation("Record",
                   [this](std::string text, int32_t source) { Record(NoticeLine::FromText(text), source); })
        .Operation("Show", [this](bool show) { Show(show); })
        .Operation("OpenEntry", [this](int32_t index) { OpenEntry(index); })
        .Operation("Clear", [this] { Clear(); })
        .Operation("LanguageRefresh", [this] { LanguageRefresh(); })
        .Operation("ScrollWheel", [this](float notches) { ScrollWheel(notches); })
        .ReadOnly("ScrollPosition", [this] { return ScrollPosition(); });
}

// These two positions are the zero point for Update: only a move of the strip after this call
// shifts the window.
void NoticeHistory::Start() {
    stripTop_ = strip_->rect.anchoredPosition.y;
    windowTop_ = window_->rect.offsetMin.y;
    Show(false);
}

void NoticeHistory::Update(float) {
    // The list keeps to the strip, which the safe area moves down on a notched screen.
    const float shift = strip_->rect.anchoredPosition.y - stripTop_;
    // Computed from the stored start value, not added to the current one, so running it every
    // frame does not pile up. A strip y that is 40 more than at Start makes this offset 40 less
    // than at Start.
    window_->rect.offsetMin.y = windowTop_ - shift;
    const engine::InputState& input = platform().input;
    // Stands before the Shown test because the list is already hidden while the closing press is
    // held; after that test the flag would stay set and HoldsBack would go on claiming the key.
    if (backClosing_ && !input.BackHeld()) backClosing_ = false;
    if (!Shown()) return;
    // The back key closes the list and leaves the panel under it; leaving the game closes it too, so
    // the game shows again without it.
    if (input.BackPressed()) {
        backClosing_ = true;
        Show(false);
        return;
    }
    // Shown looks only at the panel's own flag, which stays on when a parent is hidden, so the
    // hierarchy is asked separately.
    if (!panel_->ActiveInHierarchy()) {
        Show(false);
        return;
    }
    if (const float wheel = input.Wheel(); wheel != 0.0f) ScrollWheel(wheel);
}

void NoticeHistory::ScrollWheel(float notches) {
    if (!Shown()) return;
    // In screen pixels, as the list measures its range: a row of the content is as many of them as
    // the content's height on screen over its laid-out height.
    const engine::Node& content = *list_->Content();
    const float shown = content.ScreenRect().h;
    const float range = shown - list_->node().ScreenRect().h;
    // Content that fits the view has nothing to scroll, and both values are divisors below.
    if (range <= 0.0f || content.rect.size.y <= 0.0f) return;
    // Ten rows lay out 1046 high; if they take 523 pixels on screen, a notch is 104 * 523 / 1046 =
    // 52 pixels. With a 323-pixel view the range is 200, so one notch up lowers the position by
    // 0.26.
    const float step = kWheelStep * shown / content.rect.size.y;
    list_->StopMovement();
    list_->SetVerticalPosition(std::clamp(ScrollPosition() - notches * step / range, 0.0f, 1.0f));
}

float NoticeHistory::ScrollPosition() const {
    return list_ ? list_->VerticalPosition() : 0.0f;
}

void NoticeHistory::Record(const NoticeLine& line, int32_t source) {
    entries.push_back({line, IsSource(source) ? source : kSourceNone, JournalHelper::Instance().playtime});
    // Each call adds one notice, so dropping one is enough to return to the capacity.
    if (entries.size() > kCapacity) entries.erase(entries.begin());
    if (Shown()) BuildRows();
}

// Before Bind there is no panel and the answer is false, which lets Record and Clear run that
// early without touching the rows.
bool NoticeHistory::Shown() const {
    return panel_ && panel_->ActiveSelf();
}

void NoticeHistory::Show(bool show) {
    if (!panel_) return;
    panel_->SetActive(show);
    if (!show) return;
    // The rows come first because they set the content's height, which the scroll to the top
    // depends on.
    BuildRows();
    list_->StopMovement();
    list_->ScrollToTop();
}

// The index counts rows, not `entries`: row 0 is the last entry. An index outside the rows last
// built is ignored.
void NoticeHistory::OpenEntry(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= rowSources.size()) return;
    const int32_t source = rowSources[static_cast<size_t>(index)];
    if (!IsSource(source)) return;  // a notice from nowhere in particular: the list stays
    Show(false);
    AlarmHelper::Instance().NoticeOpen(source);
}

void NoticeHistory::Clear() {
    entries.clear();
    if (Shown()) BuildRows();
}

void NoticeHistory::LanguageRefresh() {
    if (Shown()) BuildRows();
}

void NoticeHistory::SetEntries(std::vector<Entry> kept) {
    // With 203 entries the first three, the oldest, are dropped.
    if (kept.size() > kCapacity)
        kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(kCapacity));
    for (Entry& e : kept)
        if (!IsSource(e.source)) e.source = kSourceNone;
    entries = std::move(kept);
    if (Shown()) BuildRows();
}

void NoticeHistory::BuildRows() {
    engine::Scene& scene = platform().scene;
    for (engine::Node* row : rows) {
        // Renamed first: a destroyed row stays among the children until the frame ends.
        row->name = "Gone";
        scene.Destroy(*row);
    }
    // The old nodes are on their way out, so no pointer to them may remain for the next rebuild.
    rows.clear();
    rowSources.clear();
    engine::Node& content = *list_->Content();
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries[n - 1 - i];  // newest first
        engine::Node& row = scene.Instantiate("NoticeRow", content);
        row.name = "Row" + std::to_string(i);
        // Of three entries, row 0 shows entries[2] at 6 and row 2 shows entries[0] at 214; the
        // content below becomes 318 high.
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
        text->SetText(e.line.Compose());
        icon->SetActive(IsSource(e.source));
        if (IsSource(e.source))
            icon->Get<engine::Image>()->sprite = kSourceIcons[static_cast<size_t>(e.source)];
        // The listener keeps the row's number, not the entry, which holds because a change made
        // through Record, Clear or SetEntries while the list is open replaces every row.
        if (IsSource(e.source))
            button->onClick.AddListener([this, i] {
                ButtonHelper::Instance().ZClickSound(0);
                OpenEntry(static_cast<int32_t>(i));
            });
        rows.push_back(&row);
        // Pushed for rows without a panel too, so that position i here stays row i.
        rowSources.push_back(e.source);
    }
    content.rect.size.y = kRowMargin + kRowStep * static_cast<float>(n);
    empty_->node().SetActive(n == 0);
}

}  // namespace gunworks
