#pragma once
#include <map>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widget.h"

namespace engine {

// Turns the frame's touches into widget events. For each finger: pointer down to the nearest widget
// that takes presses (from the topmost hit node up its parents); once the finger has moved more than
// dragThreshold pixels, drag begin / drag / drag end to the nearest widget that takes drags (a scroll
// view, a slider, a draggable card); pointer up on release, and a click when the release is over the
// pressed widget and no drag began. A drag taken by another widget than the pressed one releases the
// press (so a list scrolls instead of pressing its button). It also keeps the selected element (the
// focused text input) and feeds it the typed text.
class EventSystem {
  public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}
    float dragThreshold = 10.0f;
    // A press held this long without moving past dragThreshold is a long press: the nearest widget
    // that takes long presses is told, and the press then gives neither a click nor a drag.
    float longPressSeconds = 0.5f;

    // Delivers the events of one frame. Call after the input is fed and before the game's frame step.
    // `nowSeconds` is the real time of the frame (the clock's Seconds()); long presses are timed on it.
    void Process(const InputState& input, double nowSeconds = 0.0);

    // The topmost active node under the point that has a raycast-target widget, respecting sibling
    // order, overlays and scroll-view clipping; nullptr when none.
    Node* HitTest(Vec2 point) const;
    // Whether an interface element lies under the point (the map ignores such touches).
    bool IsPointerOverUI(Vec2 point) const { return HitTest(point) != nullptr; }

    Widget* Selected() const;
    // Gives the focus to a widget (nullptr: to none). The old one is told first.
    void SetSelected(Widget* w);

    // Forgets every pointer in progress (a screen change), ending drags.
    void CancelAll();

  private:
    struct Pointer {
        Node* pressNode = nullptr;
        Widget* press = nullptr;
        Node* dragNode = nullptr;
        Widget* drag = nullptr;
        Vec2 pressPosition;
        Node* longNode = nullptr;
        Widget* longPress = nullptr;
        Vec2 last;
        double downSeconds = 0.0;
        bool dragging = false;
        bool moved = false;        // went past dragThreshold: no long press any more
        bool longPressed = false;  // the long press was delivered
    };
    // Whether a widget remembered from an earlier frame still exists, shown, in the scene (its node
    // may have been destroyed since); found by address without touching the pointers.
    bool Holds(const Node* n, const Widget* w) const;
    void Down(int id, Vec2 p);
    void Move(int id, Vec2 p);
    void Up(int id, Vec2 p, bool canceled);
    void CheckLongPress(int id, Pointer& ptr, double now);
    PointerEvent MakeEvent(int id, const Pointer& ptr, Vec2 p) const;

    Scene& scene_;
    std::map<int, Pointer> pointers_;
    double now_ = 0.0;
    Widget* selected_ = nullptr;
    Node* selectedNode_ = nullptr;
};

// The nearest widget from `node` up its parents that takes presses (or drags).
Widget* FindPointerTarget(Node* node);
Widget* FindDragTarget(Node* node);
Widget* FindLongPressTarget(Node* node);

}  // namespace engine
