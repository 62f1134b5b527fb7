#include "engine/widgets/LineGraph.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 LineGraph::ToCanvas(Vec2 data, Rect rect) const {
    const float spanX = viewX1 - viewX0;
    const float spanY = viewY1 - viewY0;
    const float tx = spanX > 0 ? (data.x - viewX0) / spanX : 0.0f;
    const float ty = spanY > 0 ? (data.y - viewY0) / spanY : 0.0f;
    return {rect.x + tx * rect.w, rect.y + rect.h - ty * rect.h};
}

void LineGraph::CanvasPoints(const GraphLine& line, Rect rect, float pixel, std::vector<Vec2>& out) const {
    out.clear();
    const auto& p = line.points;
    if (p.empty()) return;
    // The first point at or after the window, and one before it so the line enters from the edge.
    auto first = std::lower_bound(p.begin(), p.end(), viewX0, [](Vec2 a, float x) { return a.x < x; });
    if (first != p.begin()) --first;
    auto last = std::upper_bound(first, p.end(), viewX1, [](float x, Vec2 a) { return x < a.x; });
    if (last != p.end()) ++last;
    const float merge = pixel * 0.5f;
    // Many points to a pixel column (a long range on a narrow graph) become the column's first,
    // top, bottom and last point: spikes stay visible and the line costs the graph's width in
    // points, not the data's length.
    bool open = false;
    float columnX = 0;
    Vec2 firstPt{}, top{}, bottom{}, lastPt{};
    auto emit = [&](Vec2 v) {
        if (out.empty() || !(out.back() == v)) out.push_back(v);
    };
    auto flush = [&] {
        if (!open) return;
        emit(firstPt);
        emit(top);
        emit(bottom);
        emit(lastPt);
    };
    for (auto it = first; it != last; ++it) {
        const Vec2 c = ToCanvas(*it, rect);
        if (open && std::fabs(c.x - columnX) < merge) {
            if (c.y < top.y) top = c;
            if (c.y > bottom.y) bottom = c;
            lastPt = c;
            continue;
        }
        flush();
        open = true;
        columnX = c.x;
        firstPt = top = bottom = lastPt = c;
    }
    flush();
}

void LineGraph::Zoom(float factor, float anchor, Rect rect) {
    if (!(factor > 0) || !std::isfinite(factor) || rect.w <= 0) return;
    const float span = viewX1 - viewX0;
    const float t = std::clamp((anchor - rect.x) / rect.w, 0.0f, 1.0f);
    const float at = viewX0 + t * span;
    // Clamped before placing, so the data under the anchor stays there at the narrowest window too.
    const float dataSpan = std::max(0.0f, dataX1 - dataX0);
    const float newSpan = std::clamp(span / factor, std::min(minSpan, dataSpan), dataSpan);
    viewX0 = at - t * newSpan;
    viewX1 = viewX0 + newSpan;
    ClampView();
}

void LineGraph::Pan(float canvasDx, Rect rect) {
    if (rect.w <= 0 || !std::isfinite(canvasDx)) return;
    const float dx = canvasDx / rect.w * (viewX1 - viewX0);
    viewX0 -= dx;
    viewX1 -= dx;
    ClampView();
}

void LineGraph::ShowAll() {
    viewX0 = dataX0;
    viewX1 = dataX1;
    ClampView();
}

void LineGraph::ClampView() {
    const float dataSpan = std::max(0.0f, dataX1 - dataX0);
    float span = std::clamp(viewX1 - viewX0, std::min(minSpan, dataSpan), dataSpan);
    if (!std::isfinite(span)) span = dataSpan;
    float x0 = std::isfinite(viewX0) ? viewX0 : dataX0;
    x0 = std::clamp(x0, dataX0, dataX1 - span);
    viewX0 = x0;
    viewX1 = x0 + span;
    if (viewX1 <= viewX0) viewX1 = viewX0 + 1.0f;  // one point or none: a window of one unit
}

}  // namespace engine
