#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class Scene;

// Interface layout in the way of anchored rectangles. The canvas origin is top-left, y grows downwards.
// anchorMin/anchorMax are fractions of the parent rect (0,0 top-left, 1,1 bottom-right); pivot is a
// fraction of this rect. With equal anchors, `size` is the rect size and `anchoredPosition` moves the
// pivot away from the anchor point. With stretched anchors, `offsetMin`/`offsetMax` inset the rect
// from its anchor box (offsetMin: left/top, offsetMax: right/bottom, positive values grow the rect
// outwards, so a full stretch with 0 offsets fills the parent).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 size{100.0f, 100.0f};
    Vec2 offsetMin{};
    Vec2 offsetMax{};
    // A stretched axis grows no larger than this (0: no limit) and sits in its span where the pivot says
    // (the middle unless the layout gives one), so a page keeps a phone's width in a wide window and
    // narrows with a narrow one.
    Vec2 maxSize{};
    // Width over height (0: none): a fixed height follows a stretched width, so a picture that narrows
    // with the canvas keeps its shape and what is laid out inside it stays on it.
    float aspect = 0.0f;
    bool Stretched() const { return anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y; }
};

// A behaviour attached to a node: widgets (label, image, button, ...) are components.
class Component {
  public:
    Component() = default;
    // A copy belongs to no node until it is attached.
    Component(const Component&) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;
    Node& node() const { return *node_; }
    bool HasNode() const { return node_ != nullptr; }
    // Copies the component for a template instance. The copy is attached to `target` by the caller.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called once when the component's node is instantiated from a template or loaded from a layout.
    virtual void OnAttached() {}
    // Per-frame step with real seconds, for the components of active nodes (widgets that animate or
    // scroll); nothing for the others. A component that overrides it says so with UpdatesEachFrame,
    // as the frame steps only the components that do (engine::UpdateWidgets).
    virtual void Update(float /*dt*/) {}
    virtual bool UpdatesEachFrame() const { return false; }

  private:
    friend class Node;
    Node* node_ = nullptr;
};

class Node {
  public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    // What the node is for, as the screen's code asks for it ("panel"): a layout says which nodes make
    // up a set, so the code needs no list of their paths.
    std::string tag;
    RectTransform rect;
    // World-space position for map objects (buildings, sprites), in world units.
    Vec2 worldPosition{};

    // The active flag of this node alone; ActiveInHierarchy also asks every parent.
    bool ActiveSelf() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool ActiveInHierarchy() const;
    bool IsDestroyed() const { return destroyed_; }

    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

    Node& AddChild(std::unique_ptr<Node> child);
    Node& AddChild(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }
    // Moves this node under another parent, at the end of its children.
    void SetParent(Node& newParent);
    // Sibling order: index among the parent's children (drawing order and hit-test order follow it).
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Puts the given children first, in the given order, and the others after them in the order
    // they had: one pass, where moving each child in turn would cost a pass per child. Nodes that are
    // not children of this one, and repeats, are ignored.
    void ArrangeChildren(const std::vector<Node*>& order);

    // Finds a descendant by a '/'-separated path of names, relative to this node ("Panel/Title").
    Node* Find(std::string_view path) const;
    // Depth-first search for the first descendant with this name.
    Node* FindDeep(std::string_view childName) const;
    // "/Root/Panel/Title": the names from the root down, for messages and scenario references.
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    void AttachComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // A deep copy of this subtree (components cloned), not attached anywhere.
    std::unique_ptr<Node> CloneTree() const;

    // Screen rect in canvas pixels, from the rect transforms of this node and its parents.
    Rect ScreenRect() const;

    // Counts every change to the shape of any tree of nodes: a child added, moved, reordered or
    // removed, a component attached. What is kept about a tree (the components stepped each frame)
    // is made again when it moved on.
    static uint64_t StructureVersion() { return structureVersion_; }

  private:
    friend class Scene;
    static inline uint64_t structureVersion_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
