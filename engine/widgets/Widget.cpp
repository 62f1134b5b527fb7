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

// Below a node that is active in the hierarchy a child is so exactly when it is active itself, so
// the walk checks each node once instead of climbing to the root from every node.
void UpdateActive(Node& node, float dt) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    // Index loops: an update may add children (a drop-down building its list).
    for (size_t i = 0; i < node.Components().size(); ++i) node.Components()[i]->Update(dt);
    // An update that hid its own node leaves the children as they are.
    for (size_t i = 0; i < node.ChildCount() && node.ActiveSelf() && !node.IsDestroyed(); ++i)
        UpdateActive(*node.Child(i), dt);
}

}  // namespace

void UpdateWidgets(Node& root, float dt) {
    if (root.ActiveInHierarchy()) UpdateActive(root, dt);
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
