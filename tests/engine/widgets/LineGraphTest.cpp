#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/widgets/LineGraph.h"

namespace engine {
namespace {

// A graph over ten to a hundred and ten seconds, drawn 200 canvas units wide.
LineGraph Graph() {
    LineGraph g;
    g.dataX0 = 10.0f;
    g.dataX1 = 110.0f;
    g.minSpan = 20.0f;
    g.ShowAll();
    return g;
}

const Rect kRect{50.0f, 0.0f, 200.0f, 100.0f};

TEST(LineGraph, ZoomKeepsTheTimeUnderTheFingersAndStaysInsideTheData) {
    LineGraph g = Graph();
    // A quarter of the way across is second 35: it stays a quarter of the way across.
    g.Zoom(2.0f, 100.0f, kRect);
    EXPECT_FLOAT_EQ(g.viewX0, 22.5f);
    EXPECT_FLOAT_EQ(g.viewX1, 72.5f);
    // No narrower than the least span, still about the same second.
    g.Zoom(100.0f, 100.0f, kRect);
    EXPECT_FLOAT_EQ(g.viewX1 - g.viewX0, 20.0f);
    EXPECT_FLOAT_EQ(g.viewX0 + 0.25f * 20.0f, 35.0f);
    // Widening past the data shows the data; bad factors change nothing.
    g.Zoom(0.01f, 250.0f, kRect);
    EXPECT_FLOAT_EQ(g.viewX0, 10.0f);
    EXPECT_FLOAT_EQ(g.viewX1, 110.0f);
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        g.Zoom(bad, 100.0f, kRect);
        EXPECT_FLOAT_EQ(g.viewX0, 10.0f);
        EXPECT_FLOAT_EQ(g.viewX1, 110.0f);
    }
    // A history shorter than the least span shows whole.
    LineGraph shortOne = Graph();
    shortOne.dataX1 = 15.0f;
    shortOne.ShowAll();
    shortOne.Zoom(4.0f, 150.0f, kRect);
    EXPECT_FLOAT_EQ(shortOne.viewX0, 10.0f);
    EXPECT_FLOAT_EQ(shortOne.viewX1, 15.0f);
}

TEST(LineGraph, ADragToTheRightShowsEarlierSecondsUpToTheEnds) {
    LineGraph g = Graph();
    g.Zoom(2.0f, 150.0f, kRect);  // 35 .. 85
    g.Pan(40.0f, kRect);          // a fifth of the width: 10 seconds earlier
    EXPECT_FLOAT_EQ(g.viewX0, 25.0f);
    EXPECT_FLOAT_EQ(g.viewX1, 75.0f);
    g.Pan(1000.0f, kRect);
    EXPECT_FLOAT_EQ(g.viewX0, 10.0f);
    EXPECT_FLOAT_EQ(g.viewX1, 60.0f);
    g.Pan(-1000.0f, kRect);
    EXPECT_FLOAT_EQ(g.viewX0, 60.0f);
    EXPECT_FLOAT_EQ(g.viewX1, 110.0f);
}

// Many seconds to a pixel column keep the column's first, highest, lowest and last points, so a
// spike of one second shows on a long view, and nothing far outside the window is drawn.
TEST(LineGraph, CanvasPointsKeepSpikesAndTheWindowOnly) {
    LineGraph g = Graph();
    g.dataX0 = 0.0f;
    g.dataX1 = 9999.0f;
    g.viewY0 = 0.0f;
    g.viewY1 = 100.0f;
    g.ShowAll();
    GraphLine line;
    for (int i = 0; i < 10000; ++i)
        line.points.push_back({static_cast<float>(i), i == 5000 ? 100.0f : 10.0f});
    std::vector<Vec2> out;
    g.CanvasPoints(line, kRect, 1.0f, out);
    EXPECT_LE(out.size(), static_cast<size_t>(kRect.w) * 4 + 4);
    const auto top = std::min_element(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    EXPECT_FLOAT_EQ(top->y, kRect.y);  // the spike reaches the top
    EXPECT_FLOAT_EQ(out.front().x, kRect.x);
    EXPECT_FLOAT_EQ(out.back().x, kRect.x + kRect.w);

    g.viewX0 = 100.0f;
    g.viewX1 = 120.0f;
    g.CanvasPoints(line, kRect, 1.0f, out);
    // Seconds 99 to 121: the window and one either side.
    ASSERT_EQ(out.size(), 23u);
    EXPECT_LT(out.front().x, kRect.x);
    EXPECT_GT(out.back().x, kRect.x + kRect.w);
}

}  // namespace
}  // namespace engine
