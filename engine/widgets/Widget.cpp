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

// The part of a tree that steps each frame, kept while the tree keeps its shape: the nodes with a
// component that updates each frame and the nodes above them, in the order of a walk from the root
// (a node before its children), each with the end of its subtree. Most of a scene steps nothing,
// and walking all of it every frame to find the few that do cost more than their steps.
struct SteppedTree {
    struct Entry {
        Node* node;
        size_t end;  // the entry after this node's subtree
        size_t firstComponent, componentCount;
    };
    const Node* root = nullptr;
    uint64_t version = 0;
    std::vector<Entry> entries;
    std::vector<Component*> components;

    // False when nothing under `node` steps (and nothing of it was kept).
    bool Collect(Node& node) {
        const size_t at = entries.size(), firstComponent = components.size();
        entries.push_back({&node, 0, firstComponent, 0});
        for (const auto& c : node.Components())
            if (c->UpdatesEachFrame()) components.push_back(c.get());
        entries[at].componentCount = components.size() - firstComponent;
        for (const auto& child : node.Children()) Collect(*child);
        if (entries[at].componentCount == 0 && entries.size() == at + 1) {
            entries.pop_back();
            return false;
        }
        entries[at].end = entries.size();
        return true;
    }
    void Refresh(Node& from) {
        if (root == &from && version == Node::StructureVersion()) return;
        root = &from;
        version = Node::StructureVersion();
        entries.clear();
        components.clear();
        Collect(from);
    }
    bool Changed() const { return version != Node::StructureVersion(); }
};

SteppedTree& Stepped() {
    static SteppedTree stepped;
    return stepped;
}

// The walk of the old whole-tree step over the kept part: a node is entered while it is active, and
// its children while it stays active. Returns the component whose step changed the tree's shape,
// where the walk stopped, or null.
Component* Walk(SteppedTree& t, size_t i, float dt) {
    const SteppedTree::Entry e = t.entries[i];
    Node& node = *e.node;
    if (!node.ActiveSelf() || node.IsDestroyed()) return nullptr;
    for (size_t k = 0; k < e.componentCount; ++k) {
        Component* c = t.components[e.firstComponent + k];
        c->Update(dt);
        if (t.Changed()) return c;
    }
    for (size_t j = i + 1; j < e.end && node.ActiveSelf() && !node.IsDestroyed(); j = t.entries[j].end)
        if (Component* stopped = Walk(t, j, dt)) return stopped;
    return nullptr;
}

}  // namespace

// A step that changes the shape of the tree (a list building its rows) has the kept part made again;
// the frame goes on after that component, each later one stepping when its node and every parent
// are active at its turn.
void UpdateWidgets(Node& root, float dt) {
    if (!root.ActiveInHierarchy()) return;
    SteppedTree& t = Stepped();
    t.Refresh(root);
    if (t.entries.empty()) return;
    Component* stopped = Walk(t, 0, dt);
    while (stopped) {
        t.Refresh(root);
        auto at = std::find(t.components.begin(), t.components.end(), stopped);
        stopped = nullptr;
        if (at == t.components.end()) return;
        for (size_t i = static_cast<size_t>(at - t.components.begin()) + 1; i < t.components.size(); ++i) {
            Component* c = t.components[i];
            if (!c->node().ActiveInHierarchy()) continue;
            c->Update(dt);
            if (t.Changed()) {
                stopped = c;
                break;
            }
        }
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
