#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/lifecycle/Manager.h"
#include "game/policies/PolicyObject.h"
#include "game/policies/PolicySlot.h"

namespace engine {
class Dropdown;
class Image;
class Label;
class Node;
class ScrollView;
}  // namespace engine

namespace gunworks {

// The policy board: cards in a scrollable list are dragged onto slots to adopt them. The building
// rules and the gun stats ask it which policies are in force.
class PolicyManager : public Manager<PolicyManager> {
  public:
    // Slots on the board; saves hold this many numbers.
    static constexpr int32_t NumberOfSlots = 4;
    // Money taken for replacing or removing an adopted policy.
    static constexpr int32_t costToChange = 10;
    // Size of a slot where the board has the room, and of the drop area under the dragged icon, in
    // canvas pixels.
    static constexpr float SlotWidth = 340.0f, SlotHeight = 75.0f, DropSize = 40.0f;
    // Height of one card in the list, and the list's margin.
    static constexpr float CardHeight = 90.0f, ListMargin = 5.0f;

    // How the board is laid out in the canvas it has: the slots and the filter in a column beside the
    // list (a wide page), above the list (a phone), or the slots two by two above the filter and the
    // list (a narrow page).
    enum BoardLayout : int32_t { LayoutSide = 0, LayoutStacked = 1, LayoutNarrow = 2 };

    void Awake() override;
    void Bind(engine::Binder& b) override;
    void Update(float frameSeconds) override;

    // Start-up: the icon of every policy number, entry 0 the empty slot's.
    void Policy_IconSet();
    // With `reset` (a new game) or with no loaded slots, every slot becomes empty (0); then the
    // slots are redrawn.
    void Policy_Init(bool reset);
    void PolicySlotSet(bool intact);
    int32_t GetColorCode(int32_t policyNum) const;
    // Rewrites every slot's and card's text, the cost line and the filter options.
    void PolicyAllTextRefresh();
    // The drop at the end of a drag: adopts the picked policy into the first slot under it.
    bool CheckDraggingOverlap();
    void ApplyPolicy(int32_t slotNum);
    void CostCharge();
    std::string PolicyContentSet(int32_t num, int32_t conditionNum) const;
    // The cancel control of a slot.
    void PolicyCancle(int32_t slotNum);
    // When the board opens: the filter back to all types, the list at its top.
    void DropDownUI_Init();
    void PolicySort(int32_t sorting);
    void PolicySort_Intact(int32_t sorting);
    int32_t Sort_Sub(int32_t sorting);
    // True when any slot holds `policy`.
    bool ContainPolicy(int32_t policy) const;
    bool PolicyConditionCheck(int32_t conditionNum) const;
    void DropDownTextRefresh();

    // Where the dragged icon stands (its pivot, in canvas pixels), moving it, and the area a drop
    // covers there.
    engine::Vec2 DragImagePosition() const;
    void MoveDragImage(engine::Vec2 canvasPoint);
    engine::Rect DropRect() const;
    // Places the slots, the filter, the cost line and the list for the board's current size (only
    // when the size changed since the last time, unless `force`).
    void LayoutBoard(bool force = false);
    static BoardLayout LayoutFor(engine::Vec2 boardSize);

    // The sprite of a policy number (the empty slot's for a number no card has).
    const std::string& IconOf(int32_t policyNum) const;

    // Slot frame colour by policy type (0 an empty slot).
    static constexpr std::array<engine::Color, 3> frameColors = {engine::Color{1.0f, 1.0f, 1.0f, 1.0f},
                                                                 engine::Color{0.0f, 1.0f, 0.408f, 1.0f},
                                                                 engine::Color{0.0f, 1.0f, 0.725f, 1.0f}};

    engine::Image* dragdummyImage = nullptr;
    engine::Node* dragdummyTransform = nullptr;
    std::vector<PolicySlot> policySlots;
    // Policy adopted in each slot, 0 for an empty one.
    std::vector<int32_t> policyNumbers;
    int32_t currentSelectedPolicy = 0;
    engine::Node* policyParent = nullptr;
    std::string defaultIcon;
    std::vector<std::string> policyIcons;
    engine::Dropdown* dropdown = nullptr;
    engine::ScrollView* scrollRect = nullptr;
    engine::Label* costToChangeText = nullptr;
    // The cards, in policy order: card n - 1 is policy n.
    std::vector<PolicyObject> policyObjects;
    // The layout the board has now (LayoutBoard sets it).
    BoardLayout boardLayout = LayoutStacked;

  private:
    // The parts of the board that move when it reflows.
    engine::Node* board_ = nullptr;
    engine::Node* slotsNode_ = nullptr;
    engine::Node* filterNode_ = nullptr;
    engine::Node* costNode_ = nullptr;
    engine::Node* listNode_ = nullptr;
    engine::Node* trackNode_ = nullptr;
    std::vector<engine::Node*> cancelNodes_;
    engine::Vec2 laidOutSize_{};
};

}  // namespace gunworks
