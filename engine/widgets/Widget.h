#pragma once
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Signal.h"

namespace engine {

// One pointer (a finger, or the mouse as one finger) as widgets see it.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;          // canvas pixels
    Vec2 pressPosition;     // where the pointer went down
    Vec2 delta;             // movement since the previous event of this pointer
    bool dragging = false;  // a drag has begun (moved past the threshold)
};

// Base of every interface widget. The event system hit-tests nodes that carry a widget with
// `raycastTarget` set, then hands each event to the nearest widget (on the hit node or one of its
// parents) that takes that kind of event.
class Widget : public Component {
  public:
    // A widget that is not interactable still blocks hits but ignores presses (a disabled button).
    bool interactable = true;
    // Whether hits land on this widget's node rect.
    bool raycastTarget = false;
    // Where hits land: the node's rect, unless the widget draws parts outside it.
    virtual bool HitArea(Vec2 point) const { return node().ScreenRect().Contains(point); }

    // Which events this kind of widget takes (the event system walks up the parents to find one).
    virtual bool TakesPointer() const { return false; }  // down, up and click
    virtual bool TakesDrag() const { return false; }     // drag begin, drag, drag end
    virtual bool Selectable() const { return false; }    // keeps the focus (text input)
    virtual bool TakesLongPress() const { return false; }  // long press and its release

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // A press and release on the same widget with no drag in between.
    virtual void OnClick(const PointerEvent&) {}
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // A press held still for the event system's longPressSeconds: no click and no drag follow it.
    virtual void OnLongPress(const PointerEvent&) {}
    // The finger of a long press lifted (or the press was cancelled).
    virtual void OnLongPressEnd(const PointerEvent&) {}

    // Per-frame step with real (unscaled) seconds; UpdateWidgets calls it for active widgets.
    void Update(float /*dt*/) override {}

    // Interactable and shown.
    bool IsInteractive() const { return interactable && node().ActiveInHierarchy(); }
};

// Game-side pointer handling without a widget class of its own (a draggable card, the map's
// blocker): each handler is optional, and a set drag handler makes the node draggable.
class PointerArea : public Widget {
  public:
    PointerArea() { raycastTarget = true; }
    Signal<const PointerEvent&> onPointerDown, onPointerUp, onClick, onDragBegin, onDrag, onDragEnd;
    // Set when the area should take drags even with no drag handler yet (wired after load).
    bool draggable = false;

    bool TakesPointer() const override { return true; }
    bool TakesDrag() const override {
        return draggable || onDrag.ListenerCount() || onDragBegin.ListenerCount();
    }
    void OnPointerDown(const PointerEvent& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEvent& e) override { onPointerUp.Invoke(e); }
    void OnClick(const PointerEvent& e) override { onClick.Invoke(e); }
    void OnDragBegin(const PointerEvent& e) override { onDragBegin.Invoke(e); }
    void OnDrag(const PointerEvent& e) override { onDrag.Invoke(e); }
    void OnDragEnd(const PointerEvent& e) override { onDragEnd.Invoke(e); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PointerArea>(*this); }
};

// Help on a long press for a node that keeps its own widgets (a card's button or pointer area): it
// takes only the long press, so the card's clicks and drags still go where they went.
class LongPressArea : public Widget {
  public:
    Signal<const PointerEvent&> onLongPress, onLongPressEnd;
    bool TakesLongPress() const override { return onLongPress.ListenerCount() > 0; }
    void OnLongPress(const PointerEvent& e) override { onLongPress.Invoke(e); }
    void OnLongPressEnd(const PointerEvent& e) override { onLongPressEnd.Invoke(e); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<LongPressArea>(*this); }
};

// Calls Update(dt) on every component that updates each frame (UpdatesEachFrame) of every active
// node under `root`, parents first.
void UpdateWidgets(Node& root, float dt);

// Visits the active nodes under `root` (root included) in drawing order: a parent before its
// children, earlier siblings before later ones (later ones are drawn on top), and overlay subtrees
// (an open drop-down list) after everything else. `clip` is the rect drawing must stay inside
// (a scroll view clips its content), or nullptr when nothing clips. Hit testing uses the same order.
void VisitInDrawOrder(Node& root, const std::function<void(Node&, const Rect* clip)>& visit);

// Marks a node whose subtree is drawn and hit-tested above the rest of the interface.
class Overlay : public Component {
  public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Overlay>(*this); }
};

Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
