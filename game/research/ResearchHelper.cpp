#include "game/research/ResearchHelper.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"

namespace gunworks {

int32_t ResearchHelper::operator[](int type) const {
    return const_cast<ResearchHelper&>(*this)[type];
}

int32_t& ResearchHelper::operator[](int type) {
    switch (type) {
        case 0:
            return hasLowMine;
        case 1:
            return hasHighMine;
        case 2:
            return hasFarm;
        case 3:
            return hasHouse;
        case 4:
            return hasLab;
        case 5:
            return hasPowerPlant;
        case 6:
            return hasMaintenanceHouseAndLab;
        case 7:
            return hasMaintenancePowerPlant;
        case 8:
            return hasRangePowerPlant;
        default:
            outOfRange_ = 0;
            return outOfRange_;
    }
}

void ResearchHelper::Bind(engine::Binder& b) {
    b.Console()
        .Field("hasLowMine", hasLowMine)
        .Field("hasHighMine", hasHighMine)
        .Field("hasFarm", hasFarm)
        .Field("hasHouse", hasHouse)
        .Field("hasLab", hasLab)
        .Field("hasPowerPlant", hasPowerPlant)
        .Field("hasMaintenanceHouseAndLab", hasMaintenanceHouseAndLab)
        .Field("hasMaintenancePowerPlant", hasMaintenancePowerPlant)
        .Field("hasRangePowerPlant", hasRangePowerPlant)
        .ReadOnly("LowMine_Increase", [] { return LowMine_Increase; })
        .ReadOnly("HighMine_Increase", [] { return HighMine_Increase; })
        .ReadOnly("Farm_Increase", [] { return Farm_Increase; })
        .ReadOnly("House_Increase", [] { return House_Increase; })
        .ReadOnly("Lab_Increase", [] { return Lab_Increase; })
        .ReadOnly("PowerPlant_Increase", [] { return PowerPlant_Increase; })
        .ReadOnly("MaintenanceHouseAndLab_Reduce", [] { return MaintenanceHouseAndLab_Reduce; })
        .ReadOnly("MaintenancePowerPlant_Reduce", [] { return MaintenancePowerPlant_Reduce; })
        .ReadOnly("RangePowerPlant_Increase", [] { return RangePowerPlant_Increase; });
}

}  // namespace gunworks
