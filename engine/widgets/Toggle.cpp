#include "engine/widgets/Toggle.h"

#include <functional>

namespace engine {

namespace {
// Members of a group: toggles below `groupNode` whose nearest group is the one on `groupNode`.
void ForEachMember(Node& n, const ToggleGroup& group, const std::function<void(Toggle&)>& fn) {
    for (auto& child : n.Children()) {
        if (child->IsDestroyed()) continue;
        if (auto* g = child->Get<ToggleGroup>(); g && g != &group) continue;  // a nested group of its own
        if (auto* t = child->Get<Toggle>(); t && t->inGroup) fn(*t);
        ForEachMember(*child, group, fn);
    }
}
}  // namespace

bool ToggleGroup::AnyTogglesOn() const {
    bool any = false;
    ForEachMember(node(), *this, [&](Toggle& t) {
        if (t.IsOn() && t.node().ActiveInHierarchy()) any = true;
    });
    return any;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    ForEachMember(node(), *this, [&](Toggle& t) {
        if (&t == &on || !t.IsOn()) return;
        t.Set(false, notify);
    });
}

ToggleGroup* Toggle::Group() const {
    if (!inGroup || !HasNode()) return nullptr;
    for (Node* n = node().Parent(); n; n = n->Parent())
        if (auto* g = n->Get<ToggleGroup>()) return g;
    return nullptr;
}

void Toggle::Set(bool on, bool notify) {
    bool before = on_;
    on_ = on;
    ToggleGroup* g = Group();
    if (g && g->node().ActiveInHierarchy() && node().ActiveInHierarchy()) {
        // In a group that must keep one on, the one that is on cannot be switched off by itself.
        if (!on && before && !g->allowSwitchOff && !g->AnyTogglesOn()) on_ = true;
        if (on_) g->NotifyToggleOn(*this, notify);
    }
    if (on_ == before) return;
    UpdateParts();
    if (notify) onValueChanged.Invoke(on_);
}

void Toggle::OnClick(const PointerEvent&) {
    if (IsInteractive()) Set(!on_);
}

void Toggle::UpdateParts() {
    if (!HasNode()) return;
    if (Node* mark = node().Find("Checkmark")) mark->SetActive(on_);
}

std::unique_ptr<Component> Toggle::Clone() const {
    return std::make_unique<Toggle>(*this);
}

}  // namespace engine
