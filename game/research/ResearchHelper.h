#pragma once
#include <cstdint>

#include "game/lifecycle/Manager.h"

namespace gunworks {

// The company's research: the nine production counters the building rules read, the production
// research entries that raise them, and their prices.
class ResearchHelper : public Manager<ResearchHelper> {
  public:
    // Registers the counters and step constants with the console.
    void Bind(engine::Binder& b) override;

    // The production research counters, by research type 0..8. Not saved: rebuilt at load from
    // the bought items.
    int32_t hasLowMine = 0;
    int32_t hasHighMine = 0;
    int32_t hasFarm = 0;
    int32_t hasHouse = 0;
    int32_t hasLab = 0;
    int32_t hasPowerPlant = 0;
    int32_t hasMaintenanceHouseAndLab = 0;
    int32_t hasMaintenancePowerPlant = 0;
    int32_t hasRangePowerPlant = 0;

    // What one level of each counter is worth.
    static constexpr float LowMine_Increase = 0.1f;
    static constexpr float HighMine_Increase = 0.1f;
    static constexpr float Farm_Increase = 0.1f;
    static constexpr int32_t House_Increase = 1;
    static constexpr float Lab_Increase = 0.1f;
    static constexpr float PowerPlant_Increase = 0.1f;
    static constexpr float MaintenanceHouseAndLab_Reduce = 0.1f;
    static constexpr float MaintenancePowerPlant_Reduce = 0.2f;
    static constexpr int32_t RangePowerPlant_Increase = 1;

    static constexpr int NumberOfResearchType = 9;
    // The counter of research type 0..8; any other type reads 0 and ignores writes.
    int32_t operator[](int type) const;
    int32_t& operator[](int type);

  private:
    int32_t outOfRange_ = 0;
};

}  // namespace gunworks
