#pragma once
#include <cstdint>

#include "game/lifecycle/Manager.h"

namespace gunworks {

// The manufacture half of the gun-making panel: a run's quantity and price, what it costs and earns,
// what the open order still wants, and the button that puts the run on the market.
class MakingUIHelper : public Manager<MakingUIHelper> {
  public:
    static constexpr int32_t maxQuantity = 1000;
    static constexpr int32_t maxPrice = 999;
    static constexpr int32_t minPrice = 1;

    void Bind(engine::Binder& b) override;

    // Iron and copper of the run, red where the stock is short.
    void Show_FinalCost();
    void Show_ProspectiveIncome();
    void Show_RemainOrder();
    // Both affordable-price lines, then every goods entry again (their overall values follow it).
    void Show_AffordablePrice();
    // Refused silently unless an order is open, the design meets it, the run is 1..1000 units at
    // 1..999 and the iron and copper are in stock.
    void MakeGun();
    void AutoAlarmPanelShow(bool show);

    // The run, kept in 0..1000 and 0..999 by the input checks; 0 whenever the panel opens.
    int32_t quantity = 0;
    int32_t price = 0;
    // Whether the current design meets the open order; the design summary writes it.
    bool requirement_Meet = true;
};

}  // namespace gunworks
