#include "game/ui/IPhoneX_SafeArea.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "game/lifecycle/Game.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

void IPhoneX_SafeArea::Bind(engine::Binder& b) {
    b.Console()
        .ReadOnly("modify", [] { return modify; })
        .Field("TopObject", TopObject)
        .Field("Panel_AlarmNotice", Panel_AlarmNotice)
        .Field("MainTopCenter", MainTopCenter)
        .Field("corporationName", corporationName)
        .Field("corporateLogo", corporateLogo)
        .Field("deviceHasNotch", deviceHasNotch)
        .Operation("Bool_Init", [this] { Bool_Init(); })
        .Operation("SetIPhoneX", [this] { SetIPhoneX(); })
        .Operation("Add_Modify", [this] { return Add_Modify(); });
}

void IPhoneX_SafeArea::Bool_Init() {}

void IPhoneX_SafeArea::SetIPhoneX() {}

int IPhoneX_SafeArea::Add_Modify() const {
    return deviceHasNotch ? modify : 0;
}

}  // namespace gunworks
