#pragma once
#include "engine/widgets/Widget.h"

namespace engine {

// A group of toggles of which at most one is on; with allowSwitchOff false, one always stays on
// (a click on the one that is on does nothing). Members are the toggles with `inGroup` set whose
// nearest ToggleGroup up the parents is this one, so a cloned group keeps its members.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ToggleGroup>(*this); }
    bool AnyTogglesOn() const;
    // Turns every other member off (their handlers run).
    void NotifyToggleOn(class Toggle& on, bool notify);
};

// An on/off switch; a click flips it. It shows the child "Checkmark" only while on.
// The change handler runs whenever the state changes, also when code sets it.
class Toggle : public Widget {
  public:
    Toggle() { raycastTarget = true; }
    Signal<bool> onValueChanged;
    bool inGroup = false;

    bool IsOn() const { return on_; }
    // The change handler (and those of group members turned off) runs when `notify` is set and the
    // state changes.
    void Set(bool on, bool notify = true);
    ToggleGroup* Group() const;

    bool TakesPointer() const override { return true; }
    void OnClick(const PointerEvent&) override;
    void OnAttached() override { UpdateParts(); }
    std::unique_ptr<Component> Clone() const override;
    void UpdateParts();

  private:
    bool on_ = false;
};

}  // namespace engine
