#include "engine/widgets/Widget.h"

#include <algorithm>
#include <vector>

#include "engine/widgets/ScrollView.h"

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {

// The components of a tree that step each frame, in the order of a walk from the root (a node's own
// before its children's), kept while the tree keeps its shape: most of a scene steps nothing, and
// walking all of it every frame to find the few that do cost more than their steps.
struct SteppedComponents {
    const Node* root = nullptr;
    uint64_t version = 0;
    std::vector<Component*> list;

    void Collect(const Node& node) {
        if (node.IsDestroyed()) return;
        for (const auto& c : node.Components())
            if (c->UpdatesEachFrame()) list.push_back(c.get());
        for (const auto& child : node.Children()) Collect(*child);
    }
    void Refresh(const Node& from) {
        if (root == &from && version == Node::StructureVersion()) return;
        root = &from;
        version = Node::StructureVersion();
        list.clear();
        Collect(from);
    }
};

SteppedComponents& Stepped() {
    static SteppedComponents stepped;
    return stepped;
}

}  // namespace

// A component steps when its node and every parent are active at the time its turn comes, so an
// earlier step that shows or hides a node counts, as in a walk. A step that changes the shape of
// the tree (a list building its rows) has the list made again, and the frame goes on after it.
void UpdateWidgets(Node& root, float dt) {
    if (!root.ActiveInHierarchy()) return;
    SteppedComponents& stepped = Stepped();
    stepped.Refresh(root);
    for (size_t i = 0; i < stepped.list.size(); ++i) {
        Component* c = stepped.list[i];
        if (!c->node().ActiveInHierarchy()) continue;
        c->Update(dt);
        if (stepped.version == Node::StructureVersion()) continue;
        stepped.Refresh(root);
        auto at = std::find(stepped.list.begin(), stepped.list.end(), c);
        if (at == stepped.list.end()) return;
        i = static_cast<size_t>(at - stepped.list.begin());
    }
}

namespace {

struct Deferred {
    Node* node;
    bool hasClip;
    Rect clip;
};

void Visit(Node& n, const Rect* clip, bool isOverlayRoot, std::vector<Deferred>& overlays,
           const std::function<void(Node&, const Rect*)>& visit) {
    if (!n.ActiveSelf() || n.IsDestroyed()) return;
    if (!isOverlayRoot && n.Get<Overlay>()) {
        overlays.push_back({&n, false, {}});
        return;
    }
    visit(n, clip);
    Rect inner;
    const Rect* childClip = clip;
    if (n.Get<ScrollView>()) {
        Rect r = n.ScreenRect();
        inner = clip ? Intersect(*clip, r) : r;
        childClip = &inner;
    }
    for (size_t i = 0; i < n.ChildCount(); ++i) Visit(*n.Child(i), childClip, false, overlays, visit);
}

}  // namespace

void VisitInDrawOrder(Node& root, const std::function<void(Node&, const Rect* clip)>& visit) {
    if (!root.ActiveInHierarchy()) return;
    std::vector<Deferred> overlays;
    Visit(root, nullptr, false, overlays, visit);
    // An overlay may hold another overlay; those come after it.
    for (size_t i = 0; i < overlays.size(); ++i) {
        Node* n = overlays[i].node;
        Visit(*n, nullptr, true, overlays, visit);
    }
}

}  // namespace engine
