#include "engine/input/EventSystem.h"

#include <cmath>
#include <vector>

#include "engine/widgets/TextInput.h"

namespace engine {

namespace {

// Starts at `node` itself and climbs, so the closest taker wins; on one node, component order
// decides. A null node gives nullptr.
template <class Pred>
Widget* FindUp(Node* node, Pred takes) {
    for (Node* n = node; n; n = n->Parent())
        for (auto& c : n->Components())
            if (auto* w = dynamic_cast<Widget*>(c.get()); w && takes(*w)) return w;
    return nullptr;
}

// Compares addresses and does not read through `target`, which may therefore point to a destroyed
// node.
bool Contains(const Node& root, const Node* target) {
    if (&root == target) return true;
    for (auto& c : root.Children())
        if (Contains(*c, target)) return true;
    return false;
}

// Whether `upper` is `lower` or one of its parents.
bool AtOrAbove(const Node* upper, const Node* lower) {
    for (const Node* n = lower; n; n = n->Parent())
        if (n == upper) return true;
    return false;
}

bool Hits(const Node& n, Vec2 point) {
    for (auto& c : n.Components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->raycastTarget && w->HitArea(point)) return true;
    return false;
}

}  // namespace

Widget* FindPointerTarget(Node* node) {
    return FindUp(node, [](Widget& w) { return w.TakesPointer(); });
}

Widget* FindDragTarget(Node* node) {
    return FindUp(node, [](Widget& w) { return w.TakesDrag(); });
}

Widget* FindLongPressTarget(Node* node) {
    return FindUp(node, [](Widget& w) { return w.TakesLongPress(); });
}

// A node outside its clip rectangle is skipped; a null clip means no limit.
Node* EventSystem::HitTest(Vec2 point) const {
    Node* hit = nullptr;
    VisitInDrawOrder(scene_.Root(), [&](Node& n, const Rect* clip) {
        if (clip && !clip->Contains(point)) return;
        if (Hits(n, point)) hit = &n;  // later in drawing order is on top
    });
    return hit;
}

// The order matters: `n` is read only after its address was found in the live tree, and `w` is
// compared but not read.
bool EventSystem::Holds(const Node* n, const Widget* w) const {
    if (!n || !w || !Contains(scene_.Root(), n)) return false;
    if (!n->ActiveInHierarchy()) return false;
    for (auto& c : n->Components())
        if (c.get() == w) return true;
    return false;
}

// A hidden widget reads as unselected but stays stored, so it is selected again if its node
// becomes active with it still attached.
Widget* EventSystem::Selected() const {
    return Holds(selectedNode_, selected_) ? selected_ : nullptr;
}

void EventSystem::SetSelected(Widget* w) {
    Widget* old = Selected();
    // Selecting the same widget again does nothing, while nullptr goes on and clears a stored
    // pointer that no longer holds.
    if (old == w && w) return;
    // Stored before the callbacks run, so OnDeselect and OnSelect already see the new selection.
    selected_ = w;
    selectedNode_ = w ? &w->node() : nullptr;
    if (old && old != w) {
        if (auto* in = dynamic_cast<TextInput*>(old)) in->releaseFocus = nullptr;
        old->OnDeselect();
    }
    if (w) {
        if (auto* in = dynamic_cast<TextInput*>(w)) in->releaseFocus = [this] { SetSelected(nullptr); };
        w->OnSelect();
    }
}

PointerEvent EventSystem::MakeEvent(int id, const Pointer& ptr, Vec2 p) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = p;
    e.pressPosition = ptr.pressPosition;
    // Measured from ptr.last, so callers update `last` after making the event.
    e.delta = p - ptr.last;
    e.dragging = ptr.dragging;
    return e;
}

void EventSystem::Down(int id, Vec2 p) {
    Pointer ptr;
    ptr.pressPosition = ptr.last = p;
    ptr.downSeconds = now_;
    Node* hit = HitTest(p);
    Widget* press = FindPointerTarget(hit);
    // A widget nearer the finger that takes presses itself (a slider on a card) keeps the hold: a
    // long press is only for presses that land on the long-press widget's own node or its frame.
    if (Widget* lp = FindLongPressTarget(hit); lp && (!press || AtOrAbove(&press->node(), &lp->node()))) {
        ptr.longPress = lp;
        ptr.longNode = &lp->node();
    }
    if (press) {
        ptr.press = press;
        ptr.pressNode = &press->node();
    }
    if (Widget* drag = FindDragTarget(hit)) {
        ptr.drag = drag;
        ptr.dragNode = &drag->node();
    }
    pointers_[id] = ptr;
    // A press moves the focus: to the pressed widget when it keeps focus, else away.
    Widget* selectable =
        ptr.press && ptr.press->Selectable() && ptr.press->IsInteractive() ? ptr.press : nullptr;
    SetSelected(selectable);
    if (ptr.press && ptr.press->IsInteractive()) ptr.press->OnPointerDown(MakeEvent(id, ptr, p));
}

void EventSystem::Move(int id, Vec2 p) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& ptr = it->second;
    if (p == ptr.last) return;
    const Vec2 fromPress = p - ptr.pressPosition;
    if (std::sqrt(fromPress.x * fromPress.x + fromPress.y * fromPress.y) > dragThreshold) ptr.moved = true;
    // After a long press the finger only holds the help open: it drags nothing.
    if (ptr.longPressed) {
        ptr.last = p;
        return;
    }
    if (!ptr.dragging && ptr.drag) {
        Vec2 d = p - ptr.pressPosition;
        if (std::sqrt(d.x * d.x + d.y * d.y) > dragThreshold && Holds(ptr.dragNode, ptr.drag)) {
            ptr.dragging = true;
            // A list that starts scrolling takes the finger from the button it was pressed on.
            if (ptr.press && ptr.press != ptr.drag) {
                if (Holds(ptr.pressNode, ptr.press)) ptr.press->OnPointerUp(MakeEvent(id, ptr, p));
                ptr.press = nullptr;
                ptr.pressNode = nullptr;
            }
            PointerEvent e = MakeEvent(id, ptr, p);
            e.delta = {};
            if (ptr.drag->IsInteractive()) ptr.drag->OnDragBegin(e);
            ptr.last = p;
            return;
        }
    }
    if (ptr.dragging && Holds(ptr.dragNode, ptr.drag) && ptr.drag->IsInteractive())
        ptr.drag->OnDrag(MakeEvent(id, ptr, p));
    ptr.last = p;
}

void EventSystem::Up(int id, Vec2 p, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer ptr = it->second;
    pointers_.erase(it);
    PointerEvent e = MakeEvent(id, ptr, p);
    if (ptr.longPressed) {
        if (Holds(ptr.longNode, ptr.longPress)) ptr.longPress->OnLongPressEnd(e);
        return;
    }
    if (Holds(ptr.pressNode, ptr.press)) {
        bool interactive = ptr.press->IsInteractive();
        if (interactive) ptr.press->OnPointerUp(e);
        // A click needs the release over the same widget, with no drag in between.
        if (!canceled && !ptr.dragging && interactive && Holds(ptr.pressNode, ptr.press) &&
            FindPointerTarget(HitTest(p)) == ptr.press)
            ptr.press->OnClick(e);
    }
    if (ptr.dragging && Holds(ptr.dragNode, ptr.drag)) ptr.drag->OnDragEnd(e);
}

void EventSystem::CheckLongPress(int id, Pointer& ptr, double now) {
    if (!ptr.longPress || ptr.longPressed || ptr.moved || ptr.dragging) return;
    if (now - ptr.downSeconds < longPressSeconds) return;
    if (!Holds(ptr.longNode, ptr.longPress) || !ptr.longPress->IsInteractive()) {
        ptr.longPress = nullptr;
        ptr.longNode = nullptr;
        return;
    }
    ptr.longPressed = true;
    // The pressed widget lets go without a click, and the drag that might have followed never begins.
    if (Holds(ptr.pressNode, ptr.press) && ptr.press->IsInteractive())
        ptr.press->OnPointerUp(MakeEvent(id, ptr, ptr.last));
    ptr.press = nullptr;
    ptr.pressNode = nullptr;
    ptr.drag = nullptr;
    ptr.dragNode = nullptr;
    ptr.longPress->OnLongPress(MakeEvent(id, ptr, ptr.last));
}

void EventSystem::Process(const InputState& input, double nowSeconds) {
    now_ = nowSeconds;
    for (const Touch& t : input.Touches()) {
        if (t.id == InputState::kPinchTouchA || t.id == InputState::kPinchTouchB) continue;
        if (t.began || t.phase == TouchPhase::Began) {
            if (!pointers_.count(t.id)) Down(t.id, t.position - t.delta);
        } else if (!pointers_.count(t.id)) {
            continue;
        }
        Move(t.id, t.position);
        if (t.phase == TouchPhase::Ended) Up(t.id, t.position, false);
        if (t.phase == TouchPhase::Canceled) Up(t.id, t.position, true);
    }
    // A finger that vanished without an end (the input was reset) is cancelled.
    std::vector<int> gone;
    for (auto& [id, ptr] : pointers_)
        if (!input.FindTouch(id)) gone.push_back(id);
    for (int id : gone) Up(id, pointers_[id].last, true);
    // A long press's handler may open a screen that forgets the pointers: each is looked up anew.
    std::vector<int> held;
    for (auto& [id, ptr] : pointers_) held.push_back(id);
    for (int id : held)
        if (auto p = pointers_.find(id); p != pointers_.end()) CheckLongPress(id, p->second, nowSeconds);

    if (auto* in = dynamic_cast<TextInput*>(Selected())) {
        if (!input.TypedText().empty()) in->Insert(input.TypedText());
        for (int i = 0; i < input.Backspaces(); ++i) in->Backspace();
        if (input.ReturnPressed()) in->Submit();
    }
}

void EventSystem::CancelAll() {
    std::vector<int> ids;
    for (auto& [id, ptr] : pointers_) ids.push_back(id);
    for (int id : ids) Up(id, pointers_[id].last, true);
}

}  // namespace engine
