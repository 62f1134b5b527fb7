#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

Scene::Scene() : root_(std::make_unique<Node>("")) {
    root_->rect.size = canvas_;
}

void Scene::SetCanvasSize(Vec2 size) {
    windowCanvas_ = size;
    ApplyCanvas();
}

float Scene::CleanUiScale(float scale) {
    return std::isnan(scale) ? 1.0f : std::clamp(scale, kMinUiScale, kMaxUiScale);
}

void Scene::SetUiScale(float scale) {
    uiScale_ = CleanUiScale(scale);
    ApplyCanvas();
}

// Whole canvas pixels, so edges anchored to the canvas land on pixels as they do at a scale of 1.
void Scene::ApplyCanvas() {
    canvas_ = uiScale_ == 1.0f
                  ? windowCanvas_
                  : Vec2{std::round(windowCanvas_.x / uiScale_), std::round(windowCanvas_.y / uiScale_)};
    root_->rect.size = canvas_;
}

Node* Scene::Find(std::string_view path) const {
    return root_->Find(path);
}

void Scene::AddTemplate(std::string name, std::unique_ptr<Node> tmpl) {
    // A template of the same name is replaced and freed, which ends pointers got earlier from
    // Template.
    templates_[std::move(name)] = std::move(tmpl);
}

const Node* Scene::Template(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

Node& Scene::Instantiate(std::string_view templateName, Node& parent) {
    const Node* t = Template(templateName);
    if (!t) throw std::runtime_error("no template named '" + std::string(templateName) + "'");
    return Instantiate(*t, parent);
}

namespace {
void NotifyAttached(Node& n) {
    for (auto& c : n.Components()) c->OnAttached();
    for (auto& child : n.Children()) NotifyAttached(*child);
}
}  // namespace

Node& Scene::Instantiate(const Node& original, Node& parent) {
    Node& made = parent.AddChild(original.CloneTree());
    // Runs after the copy is linked, so OnAttached can already reach the new parents and the
    // cloned children.
    NotifyAttached(made);
    return made;
}

void Scene::Destroy(Node& node) {
    if (node.destroyed_) return;
    node.destroyed_ = true;
    pendingDestroy_.push_back(&node);
}

void Scene::EndFrame() {
    root_->rect.size = canvas_;
    // A node may sit under another destroyed one; remove outermost first and skip the rest.
    // A node may sit under another destroyed one: pick the outermost ones while all are alive, then erase.
    std::vector<Node*> pending;
    // The swap empties the queue first, so a node marked while others are being freed waits for
    // the next EndFrame.
    pending.swap(pendingDestroy_);
    std::vector<Node*> outermost;
    for (Node* n : pending) {
        bool underDestroyed = false;
        // Every parent walk must finish before the first erase, since freeing an outer node also
        // frees the queued nodes inside it.
        for (Node* p = n->parent_; p; p = p->parent_)
            if (p->destroyed_) underDestroyed = true;
        if (!underDestroyed && n->parent_) outermost.push_back(n);
    }
    for (Node* n : outermost) {
        auto& sibs = n->parent_->children_;
        sibs.erase(std::remove_if(sibs.begin(), sibs.end(), [n](auto& p) { return p.get() == n; }),
                   sibs.end());
    }
}

}  // namespace engine
