#pragma once
#include "game/lifecycle/Manager.h"

namespace engine {
class Node;
}  // namespace engine

namespace gunworks {

// Screens with a notch or rounded corners at the top: the top of the interface moves down by a fixed
// amount, and the bottom panel's top edge with it (ButtonHelper reads `notch`).
class IPhoneX_SafeArea : public Manager<IPhoneX_SafeArea> {
  public:
    // Layout units the top of the interface moves down on a notched screen.
    static constexpr int modify = 40;

    void Bind(engine::Binder& b) override;

    // First step of start-up: a notch is a safe area that differs from the whole screen in width or height.
    void Bool_Init();
    // Right after Bool_Init: on a notched screen each of the five elements moves down by `modify`.
    void SetIPhoneX();
    // `modify` on a notched screen, else 0.
    int Add_Modify() const;

    engine::Node* TopObject = nullptr;
    engine::Node* Panel_AlarmNotice = nullptr;
    engine::Node* MainTopCenter = nullptr;
    engine::Node* corporationName = nullptr;
    engine::Node* corporateLogo = nullptr;
    bool deviceHasNotch = false;
};

}  // namespace gunworks
