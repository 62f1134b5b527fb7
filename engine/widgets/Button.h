#pragma once
#include "engine/widgets/Widget.h"

namespace engine {

// A pressable control. It usually sits on a node with an Image (its look); a node without one still
// catches hits on its rect. A button that is not interactable is drawn dimmed and ignores presses.
class Button : public Widget {
  public:
    Button() { raycastTarget = true; }
    Signal<> onClick;

    // Held down by a pointer right now (drawn darker).
    bool Pressed() const { return pressed_; }
    // Runs the click handlers when the button is interactive; scripts and the event system use it.
    void Click();

    bool TakesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnClick(const PointerEvent&) override { Click(); }
    std::unique_ptr<Component> Clone() const override;

  private:
    bool pressed_ = false;
};

}  // namespace engine
