/*
 * Builds and edits a tree in which a parent owns its children through unique_ptr and a child
 * points back with a plain pointer. Edits to the shape raise one counter shared by all trees, so
 * lists kept about a tree can tell they are stale. Nodes flagged by Scene::Destroy stay in
 * children_ until Scene::EndFrame erases them, so lookups and cloning skip flagged children.
 * Screen rects are worked out from the root down on every call.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

Node::Node(std::string n) : name(std::move(n)) {}
Node::~Node() {
    // Scene::EndFrame erases children without raising the counter, so removals are counted here.
    ++structureVersion_;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyed_) return false;
    return true;
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    ++structureVersion_;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

void Node::SetParent(Node& newParent) {
    if (parent_ == &newParent) {
        SetAsLastSibling();
        return;
    }
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sibs = parent_->children_;
        auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& p) { return p.get() == this; });
        // Keeps the subtree alive between leaving the old list and joining the new one.
        self = std::move(*it);
        sibs.erase(it);
        ++structureVersion_;
    } else {
        return;  // a root node is owned elsewhere and cannot be moved
    }
    newParent.AddChild(std::move(self));
}

size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sibs = parent_->children_;
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return i;
    return 0;
}

// `index` is the final position, counted after the node is taken out: moving A to 2 in A B C D
// gives B C A D. Too large an index means last.
void Node::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    size_t from = SiblingIndex();
    index = std::min(index, sibs.size() - 1);
    ++structureVersion_;
    auto self = std::move(sibs[from]);
    sibs.erase(sibs.begin() + static_cast<std::ptrdiff_t>(from));
    sibs.insert(sibs.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::ArrangeChildren(const std::vector<Node*>& order) {
    ++structureVersion_;
    std::vector<std::unique_ptr<Node>> arranged;
    arranged.reserve(children_.size());
    std::unordered_map<const Node*, size_t> at;
    at.reserve(children_.size());
    for (size_t i = 0; i < children_.size(); ++i) at.emplace(children_[i].get(), i);
    for (Node* n : order) {
        auto it = at.find(n);
        // A child already moved out leaves a null slot, which is how a repeat is noticed: order C
        // A C over A B C D gives C A B D.
        if (it == at.end() || !children_[it->second]) continue;
        arranged.push_back(std::move(children_[it->second]));
    }
    for (auto& c : children_)
        if (c) arranged.push_back(std::move(c));
    children_ = std::move(arranged);
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

// Empty parts are skipped, so "/A//B" equals "A/B" and an empty path returns this node. Of
// siblings sharing a name only the first live one is entered, without backtracking.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view childName) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name == childName) return c.get();
        if (Node* n = c->FindDeep(childName)) return n;
    }
    return nullptr;
}

// The topmost node adds nothing, not even its name, so the result suits Scene::Find.
std::string Node::Path() const {
    if (!parent_) return "";
    return parent_->Path() + "/" + name;
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
    ++structureVersion_;
    c->node_ = this;
    components_.push_back(std::move(c));
}

// OnAttached is not called here; Scene::Instantiate does that once the whole copy has a parent.
std::unique_ptr<Node> Node::CloneTree() const {
    auto copy = std::make_unique<Node>(name);
    copy->tag = tag;
    copy->rect = rect;
    copy->worldPosition = worldPosition;
    copy->active_ = active_;
    for (auto& c : components_) copy->AttachComponent(c->Clone());
    for (auto& child : children_)
        if (!child->destroyed_) copy->AddChild(child->CloneTree());
    return copy;
}

Rect Node::ScreenRect() const {
    Rect parentRect = parent_ ? parent_->ScreenRect() : Rect{0, 0, rect.size.x, rect.size.y};
    // The root ignores its anchors and sits at 0,0 with its own size.
    if (!parent_) return {0, 0, rect.size.x, rect.size.y};
    const RectTransform& t = rect;
    float ax0 = parentRect.x + parentRect.w * t.anchorMin.x;
    float ay0 = parentRect.y + parentRect.h * t.anchorMin.y;
    float ax1 = parentRect.x + parentRect.w * t.anchorMax.x;
    float ay1 = parentRect.y + parentRect.h * t.anchorMax.y;
    float w = (ax1 - ax0);
    float h = (ay1 - ay0);
    float x, y;
    if (t.anchorMin.x != t.anchorMax.x) {
        x = ax0 - t.offsetMin.x;
        w = w + t.offsetMin.x + t.offsetMax.x;
        // Parent 1000 wide, limit 720, pivot 0.5: x moves by 280 * 0.5 = 140.
        if (t.maxSize.x > 0.0f && w > t.maxSize.x) {
            x += (w - t.maxSize.x) * t.pivot.x;
            w = t.maxSize.x;
        }
    } else {
        w = t.size.x;
        x = ax0 + t.anchoredPosition.x - w * t.pivot.x;
    }
    // Needs the final width, limit included, so the horizontal axis is settled first: 720 wide at
    // aspect 2 gives 360. Ignored when the height is stretched.
    if (t.aspect > 0.0f && t.anchorMin.y == t.anchorMax.y) {
        h = w / t.aspect;
        y = ay0 + t.anchoredPosition.y - h * t.pivot.y;
    } else if (t.anchorMin.y != t.anchorMax.y) {
        y = ay0 - t.offsetMin.y;
        h = h + t.offsetMin.y + t.offsetMax.y;
        if (t.maxSize.y > 0.0f && h > t.maxSize.y) {
            y += (h - t.maxSize.y) * t.pivot.y;
            h = t.maxSize.y;
        }
    } else {
        h = t.size.y;
        y = ay0 + t.anchoredPosition.y - h * t.pivot.y;
    }
    return {x, y, w, h};
}

}  // namespace engine
