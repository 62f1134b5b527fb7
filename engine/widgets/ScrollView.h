#pragma once
#include <optional>
#include <string>

#include "engine/widgets/Widget.h"

namespace engine {

// A scroll view: the node's rect is the viewport and clips its children; the child "Content" moves
// inside it. The content's anchoredPosition is the scroll state (game code may also set it), so a
// content anchored and pivoted at the top with anchoredPosition 0 shows its top. Dragging moves the
// content within its bounds; after a release it glides on and slows down until StopMovement().
class ScrollView : public Widget {
  public:
    ScrollView() { raycastTarget = true; }
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    // Shows a thin bar along the edge of each axis whose content is larger than the view, so a finger
    // sees there is more to scroll to.
    bool bar = false;
    // The fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;
    Signal<Vec2> onValueChanged;  // the normalized position, after each move

    Node* Content() const;
    // 0 shows the top (left) edge of the content, 1 the bottom (right) edge.
    float VerticalPosition() const;
    float HorizontalPosition() const;
    void SetVerticalPosition(float t);
    void SetHorizontalPosition(float t);
    void ScrollToTop() { SetVerticalPosition(0.0f); }
    void StopMovement() { velocity_ = {}; }
    Vec2 Velocity() const { return velocity_; }
    bool Dragging() const { return dragging_; }
    // Where the bar of one axis stands (canvas units): as long against the view's edge as the view is
    // against the content, and as far along it as the view is scrolled; none while the axis does not
    // scroll, the content fits or the bar is off.
    std::optional<Rect> BarRect(bool verticalAxis) const;

    // A view that scrolls neither way leaves the drag to a scroll view around it.
    bool TakesDrag() const override { return vertical || horizontal; }
    void OnDragBegin(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnDragEnd(const PointerEvent& e) override;
    void Update(float dt) override;
    bool UpdatesEachFrame() const override { return true; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollView>(*this); }

  private:
    // How far the content is scrolled (pixels, positive as the content moves up/left) and its range.
    Vec2 Offset() const;
    Vec2 MaxOffset() const;
    // Moves the content by `delta` pixels of scrolling, clamped; returns the movement done.
    Vec2 ScrollBy(Vec2 delta);

    Vec2 velocity_{};
    Vec2 dragMoved_{};
    bool dragging_ = false;
};

}  // namespace engine
