/*
 * Scrolls a content node inside a viewport by rewriting its rect transform, and reports where it
 * stands. The offset is not stored: each query derives it from the two screen rects, so positions
 * and bar follow moves made elsewhere. Drag events go through ScrollBy, which clamps and returns
 * the distance actually moved; Update turns that distance into a velocity while dragging and
 * spends it through ScrollBy after release.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {

Node* ScrollView::Content() const {
    return HasNode() ? node().Find("Content") : nullptr;
}

Vec2 ScrollView::Offset() const {
    Node* c = Content();
    if (!c) return {};
    Rect v = node().ScreenRect(), r = c->ScreenRect();
    return {v.x - r.x, v.y - r.y};
}

Vec2 ScrollView::MaxOffset() const {
    Node* c = Content();
    if (!c) return {};
    Rect v = node().ScreenRect(), r = c->ScreenRect();
    return {std::max(0.0f, r.w - v.w), std::max(0.0f, r.h - v.h)};
}

std::optional<Rect> ScrollView::BarRect(bool verticalAxis) const {
    constexpr float kThickness = 6.0f, kMargin = 3.0f, kShortest = 32.0f;
    Node* c = Content();
    if (!bar || !c || !(verticalAxis ? vertical : horizontal)) return std::nullopt;
    const Rect v = node().ScreenRect(), r = c->ScreenRect();
    const float view = verticalAxis ? v.h : v.w, content = verticalAxis ? r.h : r.w;
    // The one-pixel slack keeps a bar from appearing over a fractional overflow.
    if (view <= 2.0f * kMargin || content <= view + 1.0f) return std::nullopt;
    const float track = view - 2.0f * kMargin;
    // The lower bound drops to the track length in a tiny view, since std::clamp needs low <=
    // high. With a view of 206 and content of 824, the track is 200 and the bar 50 long; at
    // position 0.5 it starts 75 along.
    const float length = std::clamp(track * view / content, std::min(kShortest, track), track);
    const float along = (track - length) * (verticalAxis ? VerticalPosition() : HorizontalPosition());
    if (verticalAxis) return Rect{v.x + v.w - kMargin - kThickness, v.y + kMargin + along, kThickness, length};
    return Rect{v.x + kMargin + along, v.y + v.h - kMargin - kThickness, length, kThickness};
}

namespace {
// Moves a rect transform by `d` pixels on one axis, whether it is stretched on that axis or not.
void MoveAxis(RectTransform& t, float d, bool yAxis) {
    bool stretched = yAxis ? t.anchorMin.y != t.anchorMax.y : t.anchorMin.x != t.anchorMax.x;
    float& pos = yAxis ? t.anchoredPosition.y : t.anchoredPosition.x;
    float& omin = yAxis ? t.offsetMin.y : t.offsetMin.x;
    float& omax = yAxis ? t.offsetMax.y : t.offsetMax.x;
    if (stretched) {
        omin -= d;
        omax += d;
    } else {
        pos += d;
    }
}
}  // namespace

Vec2 ScrollView::ScrollBy(Vec2 delta) {
    Node* c = Content();
    if (!c) return {};
    Vec2 off = Offset(), max = MaxOffset();
    Vec2 moved{};
    if (horizontal) {
        // The target is clamped, not the delta, so content outside its range is pulled back:
        // offset -20 with delta 5 gives target 0 and a move of 20.
        float target = std::clamp(off.x + delta.x, 0.0f, max.x);
        moved.x = target - off.x;
        MoveAxis(c->rect, -moved.x, false);
    }
    if (vertical) {
        float target = std::clamp(off.y + delta.y, 0.0f, max.y);
        moved.y = target - off.y;
        MoveAxis(c->rect, -moved.y, true);
    }
    if (moved.x != 0 || moved.y != 0) onValueChanged.Invoke({HorizontalPosition(), VerticalPosition()});
    return moved;
}

float ScrollView::VerticalPosition() const {
    float m = MaxOffset().y;
    return m <= 0 ? 0.0f : std::clamp(Offset().y / m, 0.0f, 1.0f);
}

float ScrollView::HorizontalPosition() const {
    float m = MaxOffset().x;
    return m <= 0 ? 0.0f : std::clamp(Offset().x / m, 0.0f, 1.0f);
}

// Leaves velocity_ alone, so a running glide continues from the new place unless StopMovement is
// called. Handlers run even if nothing moved.
void ScrollView::SetVerticalPosition(float t) {
    Node* c = Content();
    if (!c) return;
    // Set exactly, even when the content sits outside its range (game code moved it).
    float target = MaxOffset().y * std::clamp(t, 0.0f, 1.0f);
    MoveAxis(c->rect, -(target - Offset().y), true);
    onValueChanged.Invoke({HorizontalPosition(), VerticalPosition()});
}

void ScrollView::SetHorizontalPosition(float t) {
    Node* c = Content();
    if (!c) return;
    float target = MaxOffset().x * std::clamp(t, 0.0f, 1.0f);
    MoveAxis(c->rect, -(target - Offset().x), false);
    onValueChanged.Invoke({HorizontalPosition(), VerticalPosition()});
}

void ScrollView::OnDragBegin(const PointerEvent&) {
    // Refusing here leaves dragging_ false, which makes OnDrag ignore the rest of the gesture.
    if (!IsInteractive()) return;
    dragging_ = true;
    velocity_ = {};
    dragMoved_ = {};
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_) return;
    // The content follows the finger: a finger moving up scrolls further down the list.
    Vec2 moved = ScrollBy({-e.delta.x, -e.delta.y});
    dragMoved_ = dragMoved_ + moved;
}

void ScrollView::OnDragEnd(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::Update(float dt) {
    if (dt <= 0) return;
    if (dragging_) {
        // Sums all drag events since the last step, counting only movement done, so pushing
        // against an edge builds no speed.
        Vec2 now = dragMoved_ * (1.0f / dt);
        float k = std::min(1.0f, dt * 10.0f);
        // Blends towards the newest speed, so a finger held still bleeds it off before release. At
        // dt 0.02, k is 0.2: a 4 pixel move reads as 200 and lifts a velocity of 0 to 40.
        velocity_ = velocity_ + (now - velocity_) * k;
        dragMoved_ = {};
        return;
    }
    if (!inertia || (velocity_.x == 0 && velocity_.y == 0)) return;
    Vec2 want = velocity_ * dt;
    Vec2 moved = ScrollBy(want);
    // Reaching an edge stops the glide on that axis.
    if (std::fabs(moved.x - want.x) > 0.01f) velocity_.x = 0;
    if (std::fabs(moved.y - want.y) > 0.01f) velocity_.y = 0;
    // Raising to dt makes the slowdown independent of frame rate.
    float f = std::pow(decelerationRate, dt);
    velocity_ = velocity_ * f;
    // Decay alone only approaches zero; this cutoff ends the glide.
    if (std::fabs(velocity_.x) < 1.0f) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1.0f) velocity_.y = 0;
}

}  // namespace engine
