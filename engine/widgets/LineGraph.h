#pragma once
#include <span>
#include <vector>

#include "engine/widgets/Widget.h"

namespace engine {

// One line of a graph: points in data units (x along time, y the value), in increasing x.
struct GraphLine {
    std::vector<Vec2> points;
    Color color{1, 1, 1, 1};
    float thickness = 3.0f;
};

// Line graphs drawn over the node's rect: a few horizontal grid lines and one polyline per line,
// clipped to the rect. The view is a window onto the data: [viewX0, viewX1] along x and
// [viewY0, viewY1] up the rect. The owner fills the lines; pinching and dragging move the x window
// inside [dataX0, dataX1], never narrower than minSpan.
class LineGraph : public Widget {
  public:
    std::vector<GraphLine> lines;
    // Values (in data units) of the horizontal grid lines.
    std::vector<float> gridY;
    Color gridColor{1, 1, 1, 0.25f};
    float viewX0 = 0, viewX1 = 1, viewY0 = 0, viewY1 = 1;
    float dataX0 = 0, dataX1 = 1;
    float minSpan = 10.0f;
    // Raised by the owner whenever it changes the lines or the grid, so a redraw can be told
    // apart from an unchanged frame without reading every point.
    uint64_t revision = 0;

    // Data point to canvas point inside `rect` (the node's screen rect when drawn).
    Vec2 ToCanvas(Vec2 data, Rect rect) const;
    // The canvas points of `line` inside `rect`, only those in the x window and one either side
    // (so the line runs to the rect's edges), consecutive points closer than half a pixel merged.
    void CanvasPoints(const GraphLine& line, Rect rect, float pixel, std::vector<Vec2>& out) const;

    // Narrows (factor > 1) or widens (factor < 1) the x window about the canvas x `anchor`, keeping
    // the data under it in place, then clamps the window to the data.
    void Zoom(float factor, float anchor, Rect rect);
    // Moves the x window by `canvasDx` canvas units (a drag to the right shows earlier data).
    void Pan(float canvasDx, Rect rect);
    // The whole data range.
    void ShowAll();
    // Keeps the window inside the data and no narrower than minSpan (or the data, if shorter).
    void ClampView();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<LineGraph>(*this); }
};

}  // namespace engine
