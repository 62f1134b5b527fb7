#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Label;
class Node;
class TextInput;
}  // namespace engine

namespace gunworks {

// The manufacture half of the gun-making panel: a run's quantity and price, what it costs and earns,
// what the open order still wants, the fair price, the button that puts the run on the market, and
// the automatic design's report.
class MakingUIHelper : public Manager<MakingUIHelper> {
  public:
    static constexpr int32_t maxQuantity = 1000;
    static constexpr int32_t maxPrice = 999;
    static constexpr int32_t minPrice = 1;

    void Bind(engine::Binder& b) override;
    void Start() override;

    // Quick buttons: 0 clears the quantity, any other value is added to it.
    void TextButton_QuantitySet(int32_t quantity);
    // End of typing: the typed whole number, 0 for anything else.
    void QuantityInputEnd();
    void PriceInputEnd();
    void PriceInputReset();
    // A press on an input empties its text for typing; the stored value stays.
    void Click_InputReset();
    void Click_InputReset_Price();
    // The quantity kept in 0..1000 and shown in its input, then the cost and the income.
    void TextIntCheck();
    // The quantity input emptied, then the cost and the income.
    void TextRESET();
    // The price kept in 0..999 and shown in its input, then the income.
    void TextIntCheck_Price();
    void TextRESET_Price();

    // Iron and copper of the run, red where the stock is short.
    void Show_FinalCost();
    void Show_ProspectiveIncome();
    void Show_RemainOrder();
    // Both fair-price lines, then every goods entry again (their overall values follow it).
    void Show_AffordablePrice();
    // Refused silently unless an order is open, the design meets it, the run is 1..1000 units at
    // 1..999 and the iron and copper are in stock.
    void MakeGun();
    // Places the controls across `width` (in a row as the layout has them, or in four rows on a narrow
    // page) and returns the height the manufacture half needs.
    float LayoutControls(float width);
    // Shows the automatic design's report when the design still misses the order; false hides it.
    void AutoAlarmPanelShow(bool show);

    // The texts, as the labels get them.
    std::string FinalCostText() const;
    std::string ProspectiveIncomeText() const;
    std::string RemainOrderText() const;
    std::array<std::string, 2> AffordablePriceTexts() const;
    std::string AutoAlarmText() const;

    // Widgets, from the gun-making panel's layout.
    engine::Label* finalCost = nullptr;
    engine::Label* prospectiveIncome = nullptr;
    engine::TextInput* quantityInput = nullptr;
    engine::TextInput* priceInput = nullptr;
    engine::Label* remainOrder = nullptr;
    // [0] the small line with the hint, [1] the large line.
    std::array<engine::Label*, 2> affordablePrice{};
    // The run, kept in 0..1000 and 0..999 by the input checks; 0 whenever the panel opens.
    int32_t quantity = 0;
    int32_t price = 0;
    // Whether the current design meets the open order; the design summary writes it.
    bool requirement_Meet = true;
    engine::Label* autoAlarm_Text = nullptr;
    engine::Node* autoAlarm_Panel = nullptr;

  private:
    // The controls and their rects as the layout gives them, for a wide page.
    std::vector<std::pair<engine::Node*, engine::RectTransform>> wideControls_;
    engine::Node* quick_ = nullptr;
};

}  // namespace gunworks
