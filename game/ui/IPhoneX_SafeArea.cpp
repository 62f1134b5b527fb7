#include "game/ui/IPhoneX_SafeArea.h"

#include <array>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "game/lifecycle/Game.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

void IPhoneX_SafeArea::Bind(engine::Binder& b) {
    TopObject = &b.Need<engine::Node>("/InGameCanvas/TopBar");
    Panel_AlarmNotice = &b.Need<engine::Node>("/InGameCanvas/NoticePanel");
    MainTopCenter = &b.Need<engine::Node>("/MainMenuCanvas/TopCenter");
    corporationName = &b.Need<engine::Node>("/InGameCanvas/TopBar/CorporationName");
    corporateLogo = &b.Need<engine::Node>("/InGameCanvas/TopBar/CorporateLogo");

    auto& c = b.Console();
    c.ReadOnly("modify", [] { return modify; })
        .Field("TopObject", TopObject)
        .Field("Panel_AlarmNotice", Panel_AlarmNotice)
        .Field("MainTopCenter", MainTopCenter)
        .Field("corporationName", corporationName)
        .Field("corporateLogo", corporateLogo)
        .Field("deviceHasNotch", deviceHasNotch)
        .Operation("Bool_Init", [this] { Bool_Init(); })
        .Operation("SetIPhoneX", [this] { SetIPhoneX(); })
        .Operation("Add_Modify", [this] { return Add_Modify(); });
    // Where each element stands on the screen, for scripts that check the shift.
    const std::pair<const char*, engine::Node * IPhoneX_SafeArea::*> shown[] = {
        {"TopObject.screenY", &IPhoneX_SafeArea::TopObject},
        {"Panel_AlarmNotice.screenY", &IPhoneX_SafeArea::Panel_AlarmNotice},
        {"MainTopCenter.screenY", &IPhoneX_SafeArea::MainTopCenter},
        {"corporationName.screenY", &IPhoneX_SafeArea::corporationName},
        {"corporateLogo.screenY", &IPhoneX_SafeArea::corporateLogo},
    };
    for (const auto& [name, member] : shown)
        c.ReadOnly(name, [this, member = member] {
            const engine::Node* n = this->*member;
            return n ? static_cast<double>(n->ScreenRect().y) : 0.0;
        });
}

void IPhoneX_SafeArea::Bool_Init() {
    const Platform& p = platform();
    if (!p.safeArea) {
        deviceHasNotch = false;
    } else {
        const ScreenArea area = p.safeArea();
        deviceHasNotch = area.safe.w != area.screen.w || area.safe.h != area.screen.h;
    }
    ButtonHelper::Instance().notch = deviceHasNotch;
}

void IPhoneX_SafeArea::SetIPhoneX() {
    if (!deviceHasNotch) return;
    const std::array<engine::Node*, 5> rects{TopObject, Panel_AlarmNotice, MainTopCenter, corporationName,
                                             corporateLogo};
    auto movedWithAncestor = [&rects](const engine::Node* n) {
        for (const engine::Node* up = n->Parent(); up; up = up->Parent())
            for (const engine::Node* r : rects)
                if (r == up) return true;
        return false;
    };
    for (engine::Node* r : rects) {
        // The company's name and logo sit in the top bar here: they move down with it, once.
        if (!r || movedWithAncestor(r)) continue;
        // The canvas's y grows downwards: down by `modify` is + here. The horizontal position stays,
        // because these elements are laid out away from the left edge.
        r->rect.anchoredPosition.y += static_cast<float>(modify);
    }
    // The bottom panel stood at its map-view top since the scene started; now lower, as on every
    // later panel change.
    ButtonHelper& buttons = ButtonHelper::Instance();
    if (!buttons.panels.empty() && buttons.panels[0]->ActiveSelf()) buttons.ShowPanel(0);
}

int IPhoneX_SafeArea::Add_Modify() const {
    return deviceHasNotch ? modify : 0;
}

}  // namespace gunworks
