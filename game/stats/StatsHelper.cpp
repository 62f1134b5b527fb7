#include "game/stats/StatsHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/format/Format.h"
#include "engine/input/Input.h"
#include "engine/layout/Binder.h"
#include "engine/widgets/Widgets.h"
#include "game/data/TextHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/rivals/RivalHelper.h"

template <>
struct engine::ConsoleRecord<gunworks::StatsSample> {
    static void Describe(RecordSchema<gunworks::StatsSample>& s) {
        using gunworks::StatsHelper;
        using gunworks::StatsSample;
        s.Field("money", &StatsSample::money)
            .Field("stocks", &StatsSample::stocks)
            .Field("sold", &StatsSample::sold)
            .Field("rivalMoney", &StatsSample::rivalMoney)
            .Computed(
                "share", +[](const StatsSample& x) { return StatsHelper::Value(x, StatsHelper::kShare, 0); });
    }
};

namespace gunworks {

namespace {

constexpr const char* kPage = "/InGameCanvas/Body/BottomPanel/JournalPanel/Pages/StatisticsPage";

// The company and the five rivals, told apart by hue and by lightness alike, so that a reader who
// does not see red from green still tells them apart: the company a bright yellow, drawn thickest.
const engine::Color kLineColors[StatsHelper::kLines] = {
    engine::Color::FromRgba8(0xF0, 0xE4, 0x42), engine::Color::FromRgba8(0x56, 0xB4, 0xE9),
    engine::Color::FromRgba8(0xE6, 0x9F, 0x00), engine::Color::FromRgba8(0x00, 0x9E, 0x73),
    engine::Color::FromRgba8(0xCC, 0x79, 0xA7), engine::Color::FromRgba8(0xD5, 0x5E, 0x00),
};

// The history read by the console as `StatsHelper.history[i].money`, oldest first.
class HistoryBinding final : public engine::Binding {
  public:
    explicit HistoryBinding(const StatsHistory* h) : history_(h) {}
    std::string TypeName() const override { return "statistics sample list"; }
    std::optional<size_t> Count() const override { return static_cast<size_t>(history_->Size()); }
    engine::BindingPtr Index(int64_t i) const override {
        const int64_t n = history_->Size();
        if (i < 0 || i >= n)
            throw engine::ConsoleError("a sample from 0 to " + std::to_string(n - 1), std::to_string(i));
        const StatsHistory* h = history_;
        const auto at = static_cast<int32_t>(i);
        return engine::console_detail::Bind<const StatsSample>(
            [h, at]() -> const StatsSample* { return at < h->Size() ? &h->At(at) : nullptr; });
    }

  private:
    const StatsHistory* history_;
};

const std::string& ContentText(int32_t entry) {
    static const std::string none;
    const auto& content = TextHelper::Instance().String_Content;
    return entry >= 0 && static_cast<size_t>(entry) < content.size() ? content[static_cast<size_t>(entry)]
                                                                     : none;
}

int32_t RivalCount() {
    return static_cast<int32_t>(
        std::min<size_t>(RivalHelper::Instance().rivals.size(), StatsSample::kRivals));
}

// Three figures at most: "125", "12.5", "1.25", "-4".
std::string Short(double v) {
    const double a = std::fabs(v);
    return engine::FormatMaxDecimals(v, a >= 100.0 ? 0 : a >= 10.0 ? 1 : 2);
}

// A whole number with a comma between each three digits: "9,999".
std::string Grouped(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return v < 0 ? "-" + digits : digits;
}

std::string TimeText(float seconds) {
    const double s = std::max(0.0, std::round(static_cast<double>(seconds)));
    return s >= 3600.0 ? engine::FormatHoursMinutesSeconds(s) : engine::FormatMinutesSeconds(s);
}

}  // namespace

void StatsHelper::Bind(engine::Binder& b) {
    page = &b.Need<engine::Node>(kPage);
    scroll = &b.Need<engine::ScrollView>(std::string(kPage) + "/Scroll");
    const std::string p = std::string(kPage) + "/Scroll/Content";
    content_ = &b.Need<engine::Node>(p);
    graph = &b.Need<engine::LineGraph>(p + "/Graph");
    graph->minSpan = kMinSpan;
    seriesDropdown = &b.Need<engine::Dropdown>(p + "/SeriesDropdown");
    seriesDropdown->onValueChanged.AddListener([this](int v) { SelectSeries(v); });
    zoomIn_ = &b.Wire(p + "/ZoomInButton", [this] { ZoomTime(2.0f); }).node();
    zoomOut_ = &b.Wire(p + "/ZoomOutButton", [this] { ZoomTime(0.5f); }).node();
    all_ = &b.Wire(p + "/AllButton", [this] { ShowAllTime(); }).node();
    emptyText = &b.Need<engine::Label>(p + "/Graph/EmptyText");
    yAxis_ = &b.Need<engine::Node>(p + "/YAxis");
    xAxis_ = &b.Need<engine::Node>(p + "/XAxis");
    legend_ = &b.Need<engine::Node>(p + "/Legend");
    yLabels.clear();
    for (engine::Node* n : b.Children(p + "/YAxis")) yLabels.push_back(&b.Need<engine::Label>(n->Path()));
    xLabels.clear();
    for (engine::Node* n : b.Children(p + "/XAxis")) xLabels.push_back(&b.Need<engine::Label>(n->Path()));
    legendEntries = b.Children(p + "/Legend");
    legendNames.clear();
    legendSwatches.clear();
    for (engine::Node* n : legendEntries) {
        legendNames.push_back(&b.Need<engine::Label>(n->Path() + "/Name"));
        legendSwatches.push_back(&b.Need<engine::Image>(n->Path() + "/Swatch"));
    }
    laidOutEntries_ = -1;

    b.AddBinding("history", [this] { return std::make_unique<HistoryBinding>(&history); });
    b.Console()
        .ReadOnly("kCapacity", [] { return StatsHistory::kCapacity; })
        .ReadOnly("historyLength", [this] { return history.Size(); })
        .ReadOnly("historyFirstSecond", [this] { return history.FirstSecond(); })
        .ReadOnly("historySeconds", [this] { return history.Seconds(); })
        .Field("unitsSold", unitsSold)
        .Field("timer", timer)
        .Property(
            "series", [this] { return series; }, [this](int32_t v) { SelectSeries(v); })
        .Field("followNewest", followNewest)
        .ReadOnly("viewStart", [this] { return graph->viewX0; })
        .ReadOnly("viewEnd", [this] { return graph->viewX1; })
        .ReadOnly("viewSpan", [this] { return graph->viewX1 - graph->viewX0; })
        .ReadOnly("viewLow", [this] { return graph->viewY0; })
        .ReadOnly("viewHigh", [this] { return graph->viewY1; })
        .ReadOnly("lineCount", [this] { return static_cast<int32_t>(graph->lines.size()); })
        .Field("yTexts", yTexts)
        .Field("xTexts", xTexts)
        .Field("legendNames", legendNames)
        .Field("emptyText", emptyText)
        .Field("seriesDropdown", seriesDropdown)
        .Field("scroll", scroll)
        .ReadOnly("graphWidth", [this] { return layout.graph.w; })
        .ReadOnly("graphHeight", [this] { return layout.graph.h; })
        .ReadOnly("contentHeight", [this] { return layout.contentHeight; })
        .ReadOnly("scrollOffset", [this] { return content_ ? -content_->rect.anchoredPosition.y : 0.0f; })
        .ReadOnly("legendColumns", [this] { return layout.legendColumns; })
        .Operation("Sample", [this] { Sample(); })
        .Operation("Reset", [this] { Reset(); })
        .Operation("CountSale", [this](int32_t owner, int32_t units) { CountSale(owner, units); })
        .Operation("Refresh", [this] { Refresh(); })
        .Operation("SelectSeries", [this](int32_t s) { SelectSeries(s); })
        .Operation("LanguageRefresh", [this] { LanguageRefresh(); })
        .Operation("ZoomTime", [this](float f) { ZoomTime(f); })
        .Operation("PanTime", [this](float s) { PanTime(s); })
        .Operation("ShowAllTime", [this] { ShowAllTime(); });
}

void StatsHelper::Update(float frameSeconds) {
    const Main& main = Main::Instance();
    if (main.loading || main.pause) {
        shownBefore_ = false;
        dragging_ = false;
        pinchDistance_ = 0;
        return;
    }
    const bool shown = page && page->ActiveInHierarchy();
    // The page is drawn afresh when it opens, then at each new second while it stays open,
    // and whenever the page changes size (another interface size, a turned or resized window).
    if (shown && (!shownBefore_ || LayoutStale())) Refresh();
    shownBefore_ = shown;
    if (shown) TrackPointers();
    if (main.gameSpeed <= 0.0f || JournalHelper::Instance().gameOver || JournalHelper::Instance().gameWin)
        return;
    timer += frameSeconds * main.gameSpeed;
    if (!std::isfinite(timer) || timer < 0.0f) timer = 0.0f;
    // A long frame takes every second it covers, but never more than a minute's worth at once.
    // The frames' seconds add up in floats a hair short of a whole second now and then: a sample
    // is due that hair early, so that sixty frames of a sixtieth are one second, not a frame more.
    constexpr float kDue = 1.0f - 1e-4f;
    int taken = 0;
    while (timer >= kDue && taken < 60) {
        timer -= 1.0f;
        Sample();
        ++taken;
    }
    if (timer >= kDue) timer = std::fmod(timer, 1.0f);
    if (taken > 0 && shown) Refresh();
}

void StatsHelper::Sample() {
    const PlayerHelper& ledger = PlayerHelper::Instance();
    StatsSample s;
    s.money = ledger.Money();
    for (int i = 0; i < StatsSample::kStocks; ++i) s.stocks[static_cast<size_t>(i)] = ledger.Item(i);
    s.sold = unitsSold;
    const auto& rivals = RivalHelper::Instance().rivals;
    for (int32_t j = 0; j < RivalCount(); ++j)
        s.rivalMoney[static_cast<size_t>(j)] = static_cast<float>(rivals[static_cast<size_t>(j)]->Money);
    history.Push(s);
}

void StatsHelper::Reset() {
    history.Clear();
    unitsSold = {};
    timer = 0.0f;
    followNewest = true;
    wholeGame_ = true;
    if (graph) {
        graph->viewX0 = graph->dataX0 = 0.0f;
        graph->viewX1 = graph->dataX1 = 1.0f;
    }
    Refresh();
}

void StatsHelper::CountSale(int32_t owner, int32_t units) {
    if (units <= 0) return;
    int32_t line = -1;
    if (owner == PlayerHelper::Instance().PlayerNum) {
        line = 0;
    } else {
        const int32_t at = RivalHelper::Instance().GetRivalIndex(owner);
        if (at >= 0 && at < StatsSample::kRivals) line = at + 1;
    }
    if (line < 0) return;
    int32_t& count = unitsSold[static_cast<size_t>(line)];
    count = static_cast<int32_t>(std::min<int64_t>(int64_t{count} + units, 16777216));
}

float StatsHelper::Value(const StatsSample& s, int32_t series, int32_t line) {
    if (line < 0 || line >= kLines) return 0.0f;
    const auto l = static_cast<size_t>(line);
    switch (series) {
        case kMoney:
            return line == 0 ? s.money : s.rivalMoney[l - 1];
        case kSold:
            return static_cast<float>(s.sold[l]);
        case kShare: {
            int64_t total = 0;
            for (int32_t v : s.sold) total += v;
            return total > 0 ? static_cast<float>(static_cast<double>(s.sold[l]) * 100.0 /
                                                  static_cast<double>(total))
                             : 0.0f;
        }
        default:
            if (series >= kStone && series <= kResearch && line == 0)
                return s.stocks[static_cast<size_t>(series - kStone)];
            return 0.0f;
    }
}

bool StatsHelper::HasLine(int32_t series, int32_t line, int32_t rivals) {
    if (series < 0 || series >= kSeriesCount || line < 0 || line > rivals || line >= kLines) return false;
    return line == 0 || series == kMoney || series == kSold || series == kShare;
}

std::string StatsHelper::AxisNumber(float value, bool korean, bool percent) {
    if (!std::isfinite(value)) return "-";
    const double v = value;
    if (percent) return Short(v) + "%";
    const double a = std::fabs(v);
    if (korean) {
        // 만 (10^4), 억 (10^8), 조 (10^12); below ten thousand the number as it is, grouped.
        if (a >= 1e12) return Short(v / 1e12) + "조";
        if (a >= 1e8) return Short(v / 1e8) + "억";
        if (a >= 1e4) return Short(v / 1e4) + "만";
        return Grouped(std::llround(v));
    }
    if (a >= 1e9) return Short(v / 1e9) + "B";
    if (a >= 1e6) return Short(v / 1e6) + "M";
    if (a >= 1e3) return Short(v / 1e3) + "K";
    return Short(v);
}

float StatsHelper::NiceStep(float span, int parts) {
    if (!(span > 0.0f) || !std::isfinite(span) || parts < 1) return 1.0f;
    const double raw = static_cast<double>(span) / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    const double nice = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 5.0 ? 5.0 : 10.0;
    return static_cast<float>(nice * power);
}

bool StatsHelper::Korean() const {
    return TextHelper::Instance().GetLanguage() == "Korean";
}

void StatsHelper::SelectSeries(int32_t s) {
    series = std::clamp<int32_t>(s, 0, kSeriesCount - 1);
    if (seriesDropdown && seriesDropdown->Value() != series) seriesDropdown->Set(series, false);
    Refresh();
}

void StatsHelper::LanguageRefresh() {
    if (seriesDropdown) {
        std::vector<std::string> names;
        for (int32_t i = 0; i <= kResearch; ++i) names.push_back(ContentText(kStatsMoney + i));
        names.push_back(ContentText(kStatsUnitsSold));
        names.push_back(ContentText(kStatsShare));
        seriesDropdown->options = std::move(names);
        seriesDropdown->Set(series, false);
        seriesDropdown->RefreshShownValue();
    }
    if (emptyText) emptyText->SetText(ContentText(kStatsEmpty));
    // A page out of sight is drawn again when it opens; its texts change language now.
    if (page && page->ActiveInHierarchy())
        Refresh();
    else
        WriteTexts();
}

void StatsHelper::ZoomTime(float factor) {
    if (!graph || !(factor > 0.0f) || !std::isfinite(factor)) return;
    const engine::Rect r = graph->node().ScreenRect();
    graph->Zoom(factor, r.x + r.w * 0.5f, r);
    ApplyView();
}

void StatsHelper::PanTime(float seconds) {
    if (!graph || !std::isfinite(seconds)) return;
    graph->viewX0 += seconds;
    graph->viewX1 += seconds;
    graph->ClampView();
    ApplyView();
}

void StatsHelper::ShowAllTime() {
    wholeGame_ = true;
    followNewest = true;
    // A page out of sight is drawn when it opens.
    if (page && page->ActiveInHierarchy()) Refresh();
}

// After the player moved the window: it follows the newest second while its end stays there.
void StatsHelper::ApplyView() {
    wholeGame_ = graph->viewX0 <= graph->dataX0 + 0.5f && graph->viewX1 >= graph->dataX1 - 0.5f;
    followNewest = graph->viewX1 >= graph->dataX1 - 0.5f;
    Refresh();
}

void StatsHelper::TrackPointers() {
    if (!graph) return;
    const engine::InputState& input = platform().input;
    const engine::Rect r = graph->node().ScreenRect();
    // A touch starts a pinch or a drag on the part of the graph the page shows, not on a part
    // scrolled out of it (under the tabs or the bar of panel buttons).
    engine::Rect shown = r;
    if (scroll) {
        const engine::Rect v = scroll->node().ScreenRect();
        const float top = std::max(r.y, v.y), bottom = std::min(r.y + r.h, v.y + v.h);
        shown.y = top;
        shown.h = std::max(bottom - top, 0.0f);
    }
    const auto& touches = input.Touches();
    if (touches.size() == 2) {
        dragging_ = false;
        const engine::Vec2 a = touches[0].position, c = touches[1].position;
        const float d = std::hypot(a.x - c.x, a.y - c.y);
        const float cx = (a.x + c.x) * 0.5f;
        const bool inside = shown.Contains({cx, (a.y + c.y) * 0.5f});
        if (pinchDistance_ > 0.0f && d > 0.0f) {
            // The fingers' spread narrows or widens the window about their middle; their middle
            // moving drags it along.
            graph->Pan(cx - pinchCenterX_, r);
            graph->Zoom(d / pinchDistance_, cx, r);
            ApplyView();
        }
        pinchDistance_ = inside || pinchDistance_ > 0.0f ? d : 0.0f;
        pinchCenterX_ = cx;
        return;
    }
    pinchDistance_ = 0.0f;
    if (touches.size() != 1) {
        dragging_ = false;
        return;
    }
    const engine::Touch& t = touches[0];
    if (t.began) {
        dragging_ = shown.Contains(t.position);
        dragId_ = t.id;
        // On a page that cannot scroll every drag on the graph pans.
        dragDecided_ = layout.contentHeight <= page->ScreenRect().h + 0.5f;
        dragPending_ = {};
        return;
    }
    if (!dragging_ || t.id != dragId_ || t.phase != engine::TouchPhase::Moved) return;
    float dx = t.delta.x;
    if (!dragDecided_) {
        // A drag up or down scrolls the page; one across pans, from where it started.
        constexpr float kDecide = 12.0f;
        dragPending_ = {dragPending_.x + t.delta.x, dragPending_.y + t.delta.y};
        if (std::hypot(dragPending_.x, dragPending_.y) < kDecide) return;
        if (std::fabs(dragPending_.x) <= std::fabs(dragPending_.y)) {
            dragging_ = false;
            return;
        }
        dragDecided_ = true;
        dx = dragPending_.x;
    }
    if (dx == 0.0f) return;
    graph->Pan(dx, r);
    ApplyView();
}

engine::Rect StatsHelper::PageLayout::Entry(int i) const {
    const int columns = std::max(legendColumns, 1);
    return {legend.x + static_cast<float>(i % columns) * legendColumnWidth,
            legend.y + static_cast<float>(i / columns) * kLegendStep, entryWidth, kLegendEntryHeight};
}

StatsHelper::PageLayout StatsHelper::LayoutPage(float width, float height, int legendCount) {
    PageLayout l;
    const float w = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
    const float h = std::isfinite(height) ? std::max(height, 0.0f) : 0.0f;
    const int entries = std::clamp(legendCount, 0, kLines);

    // The buttons at the right end of the top row; the menu takes what they leave, up to a phone's
    // share. A page too narrow for both gives the menu the top row and the buttons a row of their
    // own under the times, so the graph starts right under the menu.
    constexpr float kPad = 16.0f, kGap = 8.0f, kRow = 88.0f, kZoom = 88.0f, kAll = 170.0f;
    constexpr float kMenuMin = 200.0f, kMenuMax = 264.0f, kMenuAlone = 400.0f;
    const float buttonsWidth = kZoom * 2.0f + kAll + kGap * 2.0f;
    const float menuRoom = w - kPad * 3.0f - buttonsWidth;
    const bool oneRow = menuRoom >= kMenuMin;
    l.dropdown = {
        kPad, kPad,
        std::max(oneRow ? std::min(menuRoom, kMenuMax) : std::min(w - kPad * 2.0f, kMenuAlone), 0.0f), kRow};

    // The legend: columns of at least kLegendColumnMin, as many as `legendWidth` holds, then evened
    // out over the rows they need (four entries make two rows of two, not one of three and one of
    // one). Gives the legend's height.
    constexpr float kLegendSide = 20.0f, kColumnGap = 16.0f;
    auto legendIn = [&](float legendWidth) {
        int columns = std::clamp(static_cast<int>(legendWidth / kLegendColumnMin), 1, std::max(entries, 1));
        const int rows = (entries + columns - 1) / columns;
        if (rows > 0) columns = (entries + rows - 1) / rows;
        l.legendColumns = columns;
        // On a wide page the entries keep together at the left rather than spread over the width.
        l.legendColumnWidth =
            std::min(legendWidth / static_cast<float>(columns), kLegendEntryMax + kColumnGap);
        l.entryWidth = std::max(std::min(l.legendColumnWidth - kColumnGap, kLegendEntryMax), 0.0f);
        return rows > 0 ? static_cast<float>(rows - 1) * kLegendStep + kLegendEntryHeight : 0.0f;
    };
    const float legendWidth = std::max(w - kLegendSide * 2.0f, 0.0f);
    const float legendHeight = legendIn(legendWidth);

    // From the top: the row, room for the top value's label, the graph, the times, (the buttons,) the
    // legend.
    constexpr float kGraphLeft = 124.0f, kGraphRight = 28.0f, kAboveGraph = 24.0f;
    constexpr float kAxisGap = 8.0f, kAxis = 32.0f, kBottom = 8.0f;
    const float graphTop = kPad + kRow + kAboveGraph;
    const float buttonsRow = oneRow ? 0.0f : kRow + kAxisGap;
    const float below = kAxisGap + kAxis + kAxisGap + buttonsRow + legendHeight + kBottom;
    l.contentHeight = std::max(h, graphTop + kMinGraphHeight + below);
    const float graphHeight = l.contentHeight - graphTop - below;
    l.graph = {kGraphLeft, graphTop, std::max(w - kGraphLeft - kGraphRight, 0.0f), graphHeight};
    l.yAxis = {8.0f, graphTop, kGraphLeft - 20.0f, graphHeight};
    l.xAxis = {kGraphLeft, graphTop + graphHeight + kAxisGap, l.graph.w, kAxis};
    const float buttonsY = oneRow ? kPad : l.xAxis.y + kAxis + kAxisGap;
    l.all = {w - kPad - kAll, buttonsY, kAll, kRow};
    l.zoomIn = {l.all.x - kGap - kZoom, buttonsY, kZoom, kRow};
    l.zoomOut = {l.zoomIn.x - kGap - kZoom, buttonsY, kZoom, kRow};
    l.legend = {kLegendSide, l.xAxis.y + kAxis + kAxisGap + buttonsRow, legendWidth, legendHeight};

    // A wide page too short for all that (a wide window at a large interface size) keeps the graph
    // at the left, the whole height, and stacks the menu, the buttons and the legend in a column at
    // the right.
    constexpr float kSideWidth = 460.0f, kSideFrom = 1000.0f;
    if (l.contentHeight > h && w >= kSideFrom) {
        const float side = w - kSideWidth;
        l.dropdown = {side + kPad, kPad, std::min(kSideWidth - kPad * 2.0f, kMenuAlone), kRow};
        const float rowY = kPad + kRow + kGap;
        l.all = {w - kPad - kAll, rowY, kAll, kRow};
        l.zoomIn = {l.all.x - kGap - kZoom, rowY, kZoom, kRow};
        l.zoomOut = {l.zoomIn.x - kGap - kZoom, rowY, kZoom, kRow};
        const float sideLegendWidth = kSideWidth - kLegendSide * 2.0f;
        const float sideLegendHeight = legendIn(sideLegendWidth);
        l.legend = {side + kLegendSide, rowY + kRow + kPad, sideLegendWidth, sideLegendHeight};
        const float belowGraph = kAxisGap + kAxis + kBottom;
        l.contentHeight = std::max(
            {h, kAboveGraph + kMinGraphHeight + belowGraph, l.legend.y + sideLegendHeight + kBottom});
        const float sideGraphHeight = l.contentHeight - kAboveGraph - belowGraph;
        l.graph = {kGraphLeft, kAboveGraph, std::max(side - kGraphLeft - kGraphRight, 0.0f), sideGraphHeight};
        l.yAxis = {8.0f, kAboveGraph, kGraphLeft - 20.0f, sideGraphHeight};
        l.xAxis = {kGraphLeft, kAboveGraph + sideGraphHeight + kAxisGap, l.graph.w, kAxis};
    }
    return l;
}

bool StatsHelper::LayoutStale() const {
    if (!scroll) return false;
    const engine::Rect v = scroll->node().ScreenRect();
    return v.w != laidOutSize_.x || v.h != laidOutSize_.y ||
           static_cast<int>(legendLines_.size()) != laidOutEntries_;
}

namespace {

// The node at `r` in its parent's units, from the parent's top-left corner.
void Place(engine::Node& n, const engine::Rect& r) {
    n.rect.anchorMin = n.rect.anchorMax = {0.0f, 0.0f};
    n.rect.pivot = {0.0f, 0.0f};
    n.rect.maxSize = {};
    n.rect.anchoredPosition = {r.x, r.y};
    n.rect.size = {r.w, r.h};
}

}  // namespace

void StatsHelper::LayOut() {
    if (!scroll || !content_ || !LayoutStale()) return;
    const engine::Rect v = scroll->node().ScreenRect();
    laidOutSize_ = {v.w, v.h};
    laidOutEntries_ = static_cast<int>(legendLines_.size());
    layout = LayoutPage(v.w, v.h, laidOutEntries_);
    Place(seriesDropdown->node(), layout.dropdown);
    Place(*zoomOut_, layout.zoomOut);
    Place(*zoomIn_, layout.zoomIn);
    Place(*all_, layout.all);
    Place(graph->node(), layout.graph);
    Place(*yAxis_, layout.yAxis);
    Place(*xAxis_, layout.xAxis);
    // The legend's entries in its own units.
    Place(*legend_, layout.legend);
    for (size_t i = 0; i < legendEntries.size(); ++i) {
        engine::Rect e = layout.Entry(static_cast<int>(i));
        e.x -= layout.legend.x;
        e.y -= layout.legend.y;
        Place(*legendEntries[i], e);
    }
    // The content as tall as the layout, its top at the scroll's top; it stays scrolled as far as
    // it was, within its new range.
    content_->rect.anchorMin = {0.0f, 0.0f};
    content_->rect.anchorMax = {1.0f, 0.0f};
    content_->rect.pivot = {0.5f, 0.0f};
    content_->rect.offsetMin.x = content_->rect.offsetMax.x = 0.0f;
    content_->rect.size.y = layout.contentHeight;
    const float range = std::max(layout.contentHeight - v.h, 0.0f);
    content_->rect.anchoredPosition.y = -std::clamp(-content_->rect.anchoredPosition.y, 0.0f, range);
    scroll->StopMovement();
}

void StatsHelper::Refresh() {
    if (!graph) return;
    const int32_t rivals = RivalCount();
    const int32_t n = history.Size();
    const float span = graph->viewX1 - graph->viewX0;
    graph->dataX0 = static_cast<float>(history.FirstSecond());
    graph->dataX1 = static_cast<float>(std::max(history.Seconds() - 1, history.FirstSecond()));
    if (wholeGame_) {
        graph->ShowAll();
    } else if (followNewest) {
        graph->viewX1 = graph->dataX1;
        graph->viewX0 = graph->dataX1 - span;
        graph->ClampView();
    } else {
        graph->ClampView();
    }

    // Rivals first, so the company's line is drawn over theirs.
    std::vector<int32_t> shownLines;
    for (int32_t line = 1; line < kLines; ++line)
        if (HasLine(series, line, rivals)) shownLines.push_back(line);
    if (HasLine(series, 0, rivals)) shownLines.push_back(0);
    graph->lines.resize(shownLines.size());
    float low = std::numeric_limits<float>::infinity(), high = -low;
    const float x0 = graph->viewX0 - 1.0f, x1 = graph->viewX1 + 1.0f;
    for (size_t k = 0; k < shownLines.size(); ++k) {
        const int32_t line = shownLines[k];
        engine::GraphLine& g = graph->lines[k];
        g.color = kLineColors[line];
        g.thickness = line == 0 ? 4.0f : 3.0f;
        g.points.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const float x = static_cast<float>(history.SecondOf(i));
            const float y = Value(history.At(i), series, line);
            g.points[static_cast<size_t>(i)] = {x, y};
            if (x >= x0 && x <= x1) {
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
    }
    if (!(low <= high)) low = high = 0.0f;
    // Counts, stocks and shares start from 0; money may run below it.
    low = std::min(low, 0.0f);
    if (series == kShare) high = std::max(high, 1.0f);
    const float step = NiceStep(high - low, 4);
    graph->viewY0 = std::floor(low / step) * step;
    graph->viewY1 = std::ceil(high / step) * step;
    // A line on the top or bottom edge would be drawn half outside: it gets a grid step of room.
    if (high > 0.0f && graph->viewY1 - high < step * 0.05f) graph->viewY1 += step;
    if (low < 0.0f && low - graph->viewY0 < step * 0.05f) graph->viewY0 -= step;
    if (graph->viewY1 <= graph->viewY0) graph->viewY1 = graph->viewY0 + step;
    graph->gridY.clear();
    for (float y = graph->viewY0; y <= graph->viewY1 + step * 0.01f && graph->gridY.size() < yLabels.size();
         y += step)
        graph->gridY.push_back(y);
    ++graph->revision;
    legendLines_ = std::move(shownLines);
    drawnSamples_ = n;
    std::sort(legendLines_.begin(), legendLines_.end());
    LayOut();
    WriteTexts();
}

// The axis labels and the legend of what Refresh drew last, in the language of the moment.
void StatsHelper::WriteTexts() {
    if (!graph) return;
    const int32_t n = drawnSamples_;
    const bool korean = Korean();
    const float spanY = graph->viewY1 - graph->viewY0;
    yTexts.clear();
    for (size_t i = 0; i < yLabels.size(); ++i) {
        engine::Node& node = yLabels[i]->node();
        const bool on = i < graph->gridY.size();
        node.SetActive(on);
        if (!on) continue;
        const float t = (graph->gridY[i] - graph->viewY0) / spanY;
        node.rect.anchorMin = node.rect.anchorMax = {1.0f, 1.0f - t};
        node.rect.pivot = {1.0f, 0.5f};
        node.rect.anchoredPosition = {0.0f, 0.0f};
        yTexts.push_back(AxisNumber(graph->gridY[i], korean, series == kShare));
        yLabels[i]->SetText(yTexts.back());
    }
    // Times on whole steps of the clock (10 s, 30 s, a minute, five, ...), no more than the labels
    // and no closer than a time's width apart on a narrow graph.
    xTexts.clear();
    constexpr float kTimeSpacing = 100.0f;
    const float axisW = graph->node().ScreenRect().w;
    const size_t xs = std::min(xLabels.size(), static_cast<size_t>(std::max(axisW, 0.0f) / kTimeSpacing) + 1);
    const float x0 = graph->viewX0, spanX = std::max(graph->viewX1 - graph->viewX0, 1.0f);
    static constexpr float kTimeSteps[] = {1,   2,   5,   10,   15,   30,   60,    120,
                                           300, 600, 900, 1800, 3600, 7200, 18000, 36000};
    float stepX = kTimeSteps[std::size(kTimeSteps) - 1];
    for (float candidate : kTimeSteps)
        if (xs > 1 && spanX / candidate <= static_cast<float>(xs - 1)) {
            stepX = candidate;
            break;
        }
    const float firstX = std::ceil(x0 / stepX - 1e-4f) * stepX;
    for (size_t i = 0; i < xLabels.size(); ++i) {
        const float x = firstX + static_cast<float>(i) * stepX;
        const float t = std::clamp((x - x0) / spanX, 0.0f, 1.0f);
        engine::Node& node = xLabels[i]->node();
        node.rect.anchorMin = node.rect.anchorMax = {t, 0.0f};
        // Centred under its time, but never past the graph's ends.
        const float w = std::max(node.rect.size.x, 1.0f);
        const float lo = 1.0f - (1.0f - t) * axisW / w, hi = t * axisW / w;
        node.rect.pivot = {axisW >= w ? std::clamp(0.5f, std::max(lo, 0.0f), std::min(hi, 1.0f)) : t, 0.0f};
        node.rect.anchoredPosition = {0.0f, 0.0f};
        // The text sits at the side of its box the box leans to, so it stays under its time.
        engine::TextStyle style = xLabels[i]->Style();
        const float p = node.rect.pivot.x;
        style.align = p < 0.25f   ? engine::HAlign::Left
                      : p > 0.75f ? engine::HAlign::Right
                                  : engine::HAlign::Center;
        if (style.align != xLabels[i]->Style().align) xLabels[i]->SetStyle(style);
        const bool on = n > 0 && i < xs && x <= graph->viewX1 + 1e-3f;
        node.SetActive(on);
        if (!on) continue;
        xTexts.push_back(TimeText(x));
        xLabels[i]->SetText(xTexts.back());
    }

    // The legend lists the company first, then the rivals by position.
    const std::vector<int32_t>& legend = legendLines_;
    const auto& names = TextHelper::Instance().String_CoName;
    const auto& rivalList = RivalHelper::Instance().rivals;
    for (size_t i = 0; i < legendEntries.size(); ++i) {
        const bool on = i < legend.size();
        legendEntries[i]->SetActive(on);
        if (!on) continue;
        const int32_t line = legend[i];
        std::string name = ContentText(kStatsYou);
        if (line > 0 && static_cast<size_t>(line) <= rivalList.size()) {
            const int32_t logo = rivalList[static_cast<size_t>(line - 1)]->AI_Num;
            name = logo >= 0 && static_cast<size_t>(logo) < names.size() ? names[static_cast<size_t>(logo)]
                                                                         : std::to_string(logo);
        }
        legendNames[i]->SetText(std::move(name));
        legendSwatches[i]->color = kLineColors[line];
    }
    if (emptyText) emptyText->node().SetActive(n < 2);
}

}  // namespace gunworks
