#include "game/making/MakingUIHelper.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"

namespace gunworks {

void MakingUIHelper::Bind(engine::Binder& b) {
    b.Console()
        .Field("quantity", quantity)
        .Field("price", price)
        .Field("requirement_Meet", requirement_Meet)
        .ReadOnly("maxQuantity", [] { return maxQuantity; })
        .ReadOnly("maxPrice", [] { return maxPrice; })
        .ReadOnly("minPrice", [] { return minPrice; });
}

// The panel's labels come with the manufacture panel; until then these have nothing to write.
void MakingUIHelper::Show_FinalCost() {}
void MakingUIHelper::Show_ProspectiveIncome() {}
void MakingUIHelper::Show_RemainOrder() {}
void MakingUIHelper::Show_AffordablePrice() {}
void MakingUIHelper::MakeGun() {}
void MakingUIHelper::AutoAlarmPanelShow(bool) {}

}  // namespace gunworks
