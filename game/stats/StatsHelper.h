#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/lifecycle/Manager.h"
#include "game/stats/StatsHistory.h"

namespace engine {
class Dropdown;
class Image;
class Label;
class LineGraph;
class Node;
class ScrollView;
}  // namespace engine

namespace gunworks {

// Text entries of the statistics page (list Content), each used only through these names.
constexpr int32_t kStatsTitle = 69;      // "Statistics" (the journal tab)
constexpr int32_t kStatsMoney = 70;      // "Money"; the six stocks follow in resource order
constexpr int32_t kStatsUnitsSold = 77;  // "Units sold"
constexpr int32_t kStatsShare = 78;      // "Market share"
constexpr int32_t kStatsEmpty = 79;      // "No figures yet: they are kept every second of play."
constexpr int32_t kStatsAll = 80;        // "Whole game"
constexpr int32_t kStatsYou = 81;        // "You"

// The company's figures over the game and the statistics page of the journal. Every game second it
// takes a sample (money, each stock, units sold, and the rivals' money and sales) into a bounded
// ring kept with the game; the page draws one series of it as line graphs, the company against each
// rival, and a pinch (the wheel on a desktop) zooms along time and a drag pans.
class StatsHelper : public Manager<StatsHelper> {
  public:
    // The series the page can show: money, the six stocks, units sold, market share.
    enum Series : int32_t {
        kMoney = 0,
        kStone,
        kCoal,
        kCopper,
        kIron,
        kFood,
        kResearch,
        kSold,
        kShare,
        kSeriesCount
    };
    // The lines of a graph: the company, then up to five rivals.
    static constexpr int kLines = StatsSample::kRivals + 1;
    // The narrowest time window the page zooms to, in game seconds.
    static constexpr float kMinSpan = 20.0f;

    void Bind(engine::Binder& b) override;
    // The one-second sample in game time, and the page's pinch and drag.
    void Update(float frameSeconds) override;

    // Takes a sample of the running game now.
    void Sample();
    // A new game: the history, the sales counts and the page's view start over.
    void Reset();
    // A sale into a client order of `units` by the company whose logo is `owner` (the player's or a
    // rival's); a seller that is no longer among the rivals is not counted.
    void CountSale(int32_t owner, int32_t units);

    // The page: redraws the chosen series over the view.
    void Refresh();
    void SelectSeries(int32_t series);
    // Language change: the series names, the legend and the axis labels again.
    void LanguageRefresh();
    // Zooms the time axis by `factor` (above 1 narrower) about the middle of the view.
    void ZoomTime(float factor);
    // Moves the view by `seconds` of game time (negative: earlier).
    void PanTime(float seconds);
    void ShowAllTime();

    // The value of `series` for line `line` (0 the company, 1.. the rivals by position) in a sample:
    // market share in percent of all units sold so far (0 while nothing was sold). A series a rival
    // has no figure for (its stocks) gives 0.
    static float Value(const StatsSample& s, int32_t series, int32_t line);
    // Whether line `line` exists for `series` with `rivals` rivals in the game.
    static bool HasLine(int32_t series, int32_t line, int32_t rivals);
    // An axis figure as the language writes numbers: English groups by thousands ("12.5K", "3.2M"),
    // Korean by ten thousands ("1.2만", "3.4억"); shares as percents.
    static std::string AxisNumber(float value, bool korean, bool percent);
    // A "nice" grid step (1, 2 or 5 times a power of ten) that cuts `span` into about `parts`.
    static float NiceStep(float span, int parts);

    // The graph is never shorter than this: a page with less room scrolls.
    static constexpr float kMinGraphHeight = 250.0f;
    // The legend: an entry's height and the step from row to row, a column's least width and an
    // entry's largest (a long name shrinks to its column).
    static constexpr float kLegendEntryHeight = 36.0f, kLegendStep = 40.0f;
    static constexpr float kLegendColumnMin = 190.0f, kLegendEntryMax = 316.0f;
    // Where the page's parts go, in the scrolled content's units (0,0 its top-left corner), on a
    // page `width` by `height` showing `legendCount` legend entries. The series menu and the three
    // zoom buttons share the top row while the menu keeps a useful width; below that the buttons
    // take a row under the graph's times. The legend fills as many columns as the width takes (up
    // to one row of all six), in rows as few and as even as they go. The graph takes the height
    // that is left, but no less than kMinGraphHeight, and the content grows to hold it; a wide page
    // that would scroll so keeps the graph at the left and the other parts in a column at its right.
    struct PageLayout {
        engine::Rect dropdown, zoomOut, zoomIn, all, graph, yAxis, xAxis, legend;
        int legendColumns = 1;
        float legendColumnWidth = 0;
        float entryWidth = 0;
        float contentHeight = 0;
        // Legend entry `i`'s rect, row by row from the top-left.
        engine::Rect Entry(int i) const;
    };
    static PageLayout LayoutPage(float width, float height, int legendCount);

    StatsHistory history;
    // Units sold so far: the company, then the rivals by position.
    std::array<int32_t, kLines> unitsSold{};
    // Game seconds toward the next sample.
    float timer = 0;
    int32_t series = kMoney;
    // Whether the view follows the newest second (it does until the player zooms or pans away from it).
    bool followNewest = true;

    engine::Node* page = nullptr;
    // The page's parts scroll together when the page is too short for them.
    engine::ScrollView* scroll = nullptr;
    engine::LineGraph* graph = nullptr;
    engine::Dropdown* seriesDropdown = nullptr;
    engine::Label* emptyText = nullptr;
    std::vector<engine::Label*> yLabels, xLabels;
    std::vector<engine::Node*> legendEntries;
    std::vector<engine::Label*> legendNames;
    std::vector<engine::Image*> legendSwatches;
    // The axis label texts, for scripts: the lowest grid line first, the earliest time first.
    std::vector<std::string> yTexts, xTexts;

    // The layout placed last.
    PageLayout layout;

  private:
    // Places the page's parts for the page's size and the legend's length, when either changed.
    void LayOut();
    bool LayoutStale() const;
    void ApplyView();
    void WriteTexts();
    void TrackPointers();
    bool Korean() const;
    // Pointer tracking: the finger that drags, and the two fingers of a pinch.
    int dragId_ = 0;
    bool dragging_ = false;
    float pinchDistance_ = 0;
    float pinchCenterX_ = 0;
    // A drag on a graph that scrolls with the page: it pans along time once it moves more across
    // than up or down; until then its movement waits here.
    bool dragDecided_ = false;
    engine::Vec2 dragPending_{};
    // The view shows the whole history and grows with it.
    bool wholeGame_ = true;
    bool shownBefore_ = false;
    // The lines drawn last, the company (0) first: the legend's entries.
    std::vector<int32_t> legendLines_;
    int32_t drawnSamples_ = 0;
    // What the layout was placed for: the page's size and the legend's length.
    engine::Vec2 laidOutSize_{};
    int laidOutEntries_ = -1;
    // The parts the layout moves.
    engine::Node *content_ = nullptr, *zoomOut_ = nullptr, *zoomIn_ = nullptr, *all_ = nullptr;
    engine::Node *yAxis_ = nullptr, *xAxis_ = nullptr, *legend_ = nullptr;
};

}  // namespace gunworks
