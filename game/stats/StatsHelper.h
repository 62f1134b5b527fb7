#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/lifecycle/Manager.h"
#include "game/stats/StatsHistory.h"

namespace engine {
class Button;
class Label;
class LineGraph;
class Node;
}  // namespace engine

namespace gunworks {

// Text entries of the statistics page (list Content), each used only through these names.
constexpr int32_t kStatsTitle = 53;       // Content: "Statistics"
constexpr int32_t kStatsMoney = 54;       // Content: "Money"; the six stocks follow in order
constexpr int32_t kStatsStone = 55;       // Content: "Stone"
constexpr int32_t kStatsCoal = 56;        // Content: "Coal"
constexpr int32_t kStatsCopper = 57;      // Content: "Copper"
constexpr int32_t kStatsIron = 58;        // Content: "Iron"
constexpr int32_t kStatsFood = 59;        // Content: "Food"
constexpr int32_t kStatsResearch = 60;    // Content: "Research points"
constexpr int32_t kStatsUnitsSold = 61;   // Content: "Units sold"
constexpr int32_t kStatsShare = 62;       // Content: "Market share"
constexpr int32_t kStatsEmpty = 63;       // Content: "No figures yet: they are kept every second of play."
constexpr int32_t kStatsAll = 64;         // Content: "Whole game"
constexpr int32_t kStatsYou = 65;         // Content: "You"

// The company's figures over the game and the statistics page of the journal. Every game second it
// takes a sample (money, each stock, units sold, and the rivals' money, stocks and sales) into a
// bounded ring, kept with the game; the page draws one series of it as line graphs, the company
// against each rival, with pinch, wheel and drag along time.
class StatsHelper : public Manager<StatsHelper> {
  public:
    // The series the page can show: money, the six stocks, units sold, market share.
    enum Series : int32_t { kMoney = 0, kStone, kCoal, kCopper, kIron, kFood, kResearch, kSold, kShare, kSeriesCount };

    void Bind(engine::Binder& b) override;
    // The one-second sample, in game time.
    void Update(float frameSeconds) override;

    // Takes a sample of the running game now.
    void Sample();
    // A new game, or a game that never kept figures: the history and the sales counts start over.
    void Reset();
    // A sale of `units` by the company whose logo is `owner` (the player's or a rival's).
    void CountSale(int32_t owner, int32_t units);

    // The page: shows the chosen series over the chosen range.
    void Refresh();
    void SelectSeries(int32_t series);
    // Language change: the series names and axis labels again.
    void LanguageRefresh();
    // Zooms the time axis by `factor` about the graph's middle (scripts and buttons).
    void ZoomTime(float factor);
    void ShowAllTime();

    // The value of `series` for line `line` (0 the company, 1.. rivals) in a sample; market share in
    // percent of all units sold so far (0 while nothing was sold).
    static float Value(const StatsSample& s, int32_t series, int32_t line);

    StatsHistory history;
    // Units sold so far: the company, then the rivals by position.
    std::array<int32_t, StatsSample::kRivals + 1> unitsSold{};
    float timer = 0;
    int32_t series = kMoney;

    engine::LineGraph* graph = nullptr;
    engine::Node* page = nullptr;
};

}  // namespace gunworks
