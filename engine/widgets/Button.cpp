/*
 * Accepts presses and clicks only while interactive, and clears the held state on any release.
 */
#include "engine/widgets/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractive()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = IsInteractive();
}
void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

std::unique_ptr<Component> Button::Clone() const {
    auto c = std::make_unique<Button>(*this);
    // A copy made mid-press starts released.
    c->pressed_ = false;
    return c;
}

}  // namespace engine
