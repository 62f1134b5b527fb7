#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

// The interface scene: a root that covers the canvas, named templates, and end-of-frame destruction.
class Scene {
  public:
    Scene();

    Node& Root() const { return *root_; }
    // The canvas in reference pixels: the window's canvas divided by the interface scale. 720 x 1280
    // by default; a wider or taller window extends it, a larger scale shrinks it (at 1.5 a phone's
    // canvas is 480 x 853), so everything on it is drawn larger.
    Vec2 CanvasSize() const { return canvas_; }
    // The canvas the window fits at a scale of 1: what a picture of the screen is sized after.
    Vec2 WindowCanvasSize() const { return windowCanvas_; }
    // The root follows, so interface anchored to the edges moves out with them.
    void SetCanvasSize(Vec2 size);
    // The interface scale, kept to kMinUiScale..kMaxUiScale (not a number is 1).
    void SetUiScale(float scale);
    float UiScale() const { return uiScale_; }
    static constexpr float kMinUiScale = 0.9f;
    static constexpr float kMaxUiScale = 1.5f;
    static float CleanUiScale(float scale);

    // Looks up a node by an absolute path "/A/B" (or "A/B"), starting below the root.
    Node* Find(std::string_view path) const;

    // Templates are subtrees kept outside the visible tree (loaded from layout files).
    void AddTemplate(std::string name, std::unique_ptr<Node> tmpl);
    const Node* Template(std::string_view name) const;
    // Every template, to be changed in place (the copies made afterwards follow).
    template <class F>
    void ForEachTemplate(F f) {
        for (auto& [name, t] : templates_) f(*t);
    }
    // Copies a template subtree under `parent` and returns the new node.
    Node& Instantiate(std::string_view templateName, Node& parent);
    Node& Instantiate(const Node& original, Node& parent);

    // Marks a subtree for destruction. It reads as inactive at once and is removed when the frame ends,
    // so a loop over a list never sees a freed node.
    void Destroy(Node& node);
    // Removes every node marked during the frame. The frame loop calls it last.
    void EndFrame();

  private:
    std::unique_ptr<Node> root_;
    void ApplyCanvas();
    Vec2 windowCanvas_{720.0f, 1280.0f};
    Vec2 canvas_{720.0f, 1280.0f};
    float uiScale_ = 1.0f;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> templates_;
    std::vector<Node*> pendingDestroy_;
};

}  // namespace engine
