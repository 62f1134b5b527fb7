#pragma once
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"

namespace engine {

// A widget a screen binds by name is missing from its layout or is of another kind. Raised while the
// screen binds, so a renamed node is found at start-up, never as a null pointer later.
class BindError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The kind of widget W as a reader names it ("Button", "Slider", "Node").
template <class W>
std::string WidgetKind() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(W).name(), nullptr, nullptr, &status), std::free);
    std::string kind = status == 0 && name ? name.get() : typeid(W).name();
    if (const size_t colon = kind.rfind("::"); colon != std::string::npos) kind.erase(0, colon + 2);
    return kind;
}

// What a screen's code receives to find its widgets, wire its buttons and register with the console.
//
//   void ButtonHelper::Bind(engine::Binder& b) {
//       menu = &b.Need<engine::Node>("/InGameCanvas/Menu");
//       speedButton[0] = &b.Need<engine::Image>("/InGameCanvas/TopBar/SpeedButton0");
//       b.Wire("/InGameCanvas/Menu/BasePanel/ContinueButton", [this] { MenuClose(); });
//       b.Console().Field("menu", menu).Operation("MenuClose", [this] { MenuClose(); });
//   }
//
// The console scope carries the owner's name, so everything an owner registers goes when it is
// unregistered under that same name.
class Binder {
  public:
    // The click every button plays unless it names another cue (cue numbers of the clip table).
    static constexpr int kClickCue = 4;
    static constexpr int kNoCue = -1;

    // With `sources` (what the layout loader recorded), a missing node is reported at the file and line
    // of the nearest node above it that the layouts declare.
    Binder(Scene& scene, engine::Console& console, Audio* audio, std::string owner,
           const LayoutSources* sources = nullptr)
        : scene_(scene),
          console_(console),
          audio_(audio),
          owner_(owner),
          scope_(console.Class(std::move(owner))),
          sources_(sources) {}

    const std::string& Owner() const { return owner_; }
    Scene& scene() const { return scene_; }

    // The widget W on the node at `path` (W = Node for the node itself). Throws BindError naming the
    // owner, the path and the kind expected.
    template <class W>
    W& Need(std::string_view path) const {
        Node* n = FindNode(path);
        if (!n) Fail(path, WidgetKind<W>(), "no node");
        W* w = Widget<W>(*n);
        if (!w) Fail(path, WidgetKind<W>(), "a node without one");
        return *w;
    }
    // The same for a node the layouts may leave out: nullptr when there is no node; a node of the
    // wrong kind still throws.
    template <class W>
    W* Find(std::string_view path) const {
        Node* n = FindNode(path);
        if (!n) return nullptr;
        W* w = Widget<W>(*n);
        if (!w) Fail(path, WidgetKind<W>(), "a node without one");
        return w;
    }
    // Every child of the node at `path`, in sibling order; with a tag, only the children carrying it.
    std::vector<Node*> Children(std::string_view path, std::string_view tag = {}) const {
        std::vector<Node*> out;
        for (auto& c : Need<Node>(path).Children())
            if (tag.empty() || c->tag == tag) out.push_back(c.get());
        return out;
    }

    // The button at `path` plays `cue` and then runs `action` when clicked.
    Button& Wire(std::string_view path, std::function<void()> action, int cue = kClickCue) {
        Button& b = Need<Button>(path);
        b.onClick.AddListener([audio = audio_, cue, action = std::move(action)] {
            if (audio && cue != kNoCue) audio->PlayOnce(cue, 1.0f);
            action();
        });
        return b;
    }

    // The console scope named after the owner.
    engine::Console::ClassScope& Console() { return scope_; }
    // For bindings a scope cannot express (a computed grid): the name is qualified with the owner.
    void AddBinding(std::string_view name, std::function<BindingPtr()> make) {
        console_.AddBinding(owner_ + "." + std::string(name), std::move(make));
    }

  private:
    Node* FindNode(std::string_view path) const {
        Node* n = scene_.Find(path);
        return n && !n->IsDestroyed() ? n : nullptr;
    }
    template <class W>
    static W* Widget(Node& n) {
        if constexpr (std::is_same_v<W, Node>)
            return &n;
        else
            return n.Get<W>();
    }
    [[noreturn]] void Fail(std::string_view path, const std::string& kind, const char* found) const {
        std::string where, missing;
        if (sources_) Locate(path, where, missing);
        throw BindError(where + owner_ + ": layout needs a " + kind + " at " + std::string(path) +
                        ", found " + found + missing);
    }
    // `where`: "FILE:LINE: " of the node at `path`, or of the nearest node above it that a layout
    // declares; `missing`: which name that nearest node lacks, when the node itself is not there.
    void Locate(std::string_view path, std::string& where, std::string& missing) const {
        std::string_view known = path;
        Node* n = nullptr;
        while (!known.empty() && !(n = FindNode(known))) known = known.substr(0, known.rfind('/'));
        if (known.size() < path.size()) {
            std::string_view rest = path.substr(std::min(known.size() + 1, path.size()));
            missing = " (" + (known.empty() ? std::string("the root") : std::string(known)) +
                      " has no child '" + std::string(rest.substr(0, rest.find('/'))) + "')";
        }
        for (const Node* at = n; at; at = at->Parent()) {
            if (auto it = sources_->find(at); it != sources_->end()) {
                where = it->second.file + ":" + std::to_string(it->second.line) + ": ";
                return;
            }
        }
    }

    Scene& scene_;
    engine::Console& console_;
    Audio* audio_;
    std::string owner_;
    engine::Console::ClassScope scope_;
    const LayoutSources* sources_;
};

}  // namespace engine
