#pragma once
#include <array>
#include <memory>
#include <vector>

#include "game/buildings/BaseBuilding.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Manager.h"

namespace gunworks {

// One production tick per game second: mines, farms and labs add their output, power plants,
// houses and labs pay their upkeep, and a trickle of free research points comes in. Also the two
// slower recomputations the tick relies on: the mines' efficiency from the power plants, and the
// population supplied and used.
class ProductionManager : public Manager<ProductionManager> {
  public:
    using Changes = PlayerHelper::Changes;
    static constexpr float FreeResearch = 0.15f;

    void Bind(engine::Binder& b) override;
    // The clock: at most one tick a frame, the excess above one game second dropped.
    void Update(float frameSeconds) override;

    // One tick; with `fake` nothing in the ledger changes, only `changes` and the displays.
    void ProductionOutput(bool fake);
    void ChangeReset();
    void MultiplyCheck();
    void ConsumePopCheck();
    // True when the population in use exceeds the supply plus the base.
    bool Overpopulated() const;
    bool HasMaintenance(int32_t buildingNum, int32_t resource) const;

    Changes changes{};
    Changes dummy_changes{};
    float timer = 0.0f;
    // Every building object on the map; the lists of BuildHelper point into it.
    std::vector<std::unique_ptr<BaseBuilding>> trans;

  private:
    void FreeResearchPoint(bool fake);
    void CurrentEfficiencyReset();
    void AoEBuildingArea(const AoEBuilding& plant);
};

}  // namespace gunworks
