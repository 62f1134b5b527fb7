#include "game/policies/PolicyManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/scene/NodeValues.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/making/MakingHelper.h"
#include "game/market/MarketManager.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

const std::string kBoard = "/InGameCanvas/Body/BottomPanel/PolicyPanel/Content";

// An entry of a text list, or nothing when the list is shorter (a language file missing an entry
// shows a blank, not a crash).
const std::string& At(const std::vector<std::string>& list, int32_t i) {
    static const std::string none;
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : none;
}

// Building kinds the conditions count.
constexpr int kPowerPlant = 4, kHouse = 6, kLab = 7;
// The sound of a charge.
constexpr int kChargeCue = 7;

// The board's reflow. Where the board is wide enough for the slot column and a list of readable
// cards side by side, the list stands beside; where a slot, its cancel control and the filter fit in
// one row above the list, the list stands below; narrower than that (or too short to leave the
// list two cards), the slots go two by two, each as wide as half the board allows.
constexpr float kMargin = 16.0f, kNarrowMargin = 8.0f, kGap = 6.0f;
constexpr float kCancelSize = 88.0f, kNarrowCancelSize = 64.0f, kNarrowSlotHeight = 80.0f;
constexpr float kFilterWidth = 200.0f, kFilterHeight = 64.0f;
constexpr float kSlotPitch = 90.0f;  // a slot and the gap under it
constexpr float kListGap = 14.0f;    // between the slot column and the list under it
// The slot column with the filter beside it: the slots, their cancel controls, the filter.
constexpr float kColumnWidth = PolicyManager::SlotWidth + kGap + kCancelSize + kGap + kFilterWidth;
constexpr float kColumnHeight = 3 * kSlotPitch + PolicyManager::SlotHeight + 1.0f;
constexpr float kSideListMinWidth = 480.0f;
constexpr float kStackedListMinHeight = 2 * PolicyManager::CardHeight + 2 * PolicyManager::ListMargin;

void Place(engine::Node& n, float x, float y, float w, float h) {
    n.rect.anchorMin = n.rect.anchorMax = {0.0f, 0.0f};
    n.rect.pivot = {0.0f, 0.0f};
    n.rect.anchoredPosition = {x, y};
    n.rect.size = {w, h};
    n.rect.offsetMin = n.rect.offsetMax = {};
}

}  // namespace

void PolicyManager::Awake() {
    policyNumbers.assign(NumberOfSlots, 0);
}

void PolicyManager::Bind(engine::Binder& b) {
    dragdummyImage = &b.Need<engine::Image>(kBoard + "/DragDummy");
    policyParent = &b.Need<engine::Node>(kBoard + "/List/Content");
    scrollRect = &b.Need<engine::ScrollView>(kBoard + "/List");
    dropdown = &b.Need<engine::Dropdown>(kBoard + "/Filter");
    costToChangeText = &b.Need<engine::Label>(kBoard + "/CostToChange");
    board_ = &b.Need<engine::Node>(kBoard);
    slotsNode_ = &b.Need<engine::Node>(kBoard + "/Slots");
    filterNode_ = &dropdown->node();
    costNode_ = &costToChangeText->node();
    listNode_ = &scrollRect->node();
    trackNode_ = &b.Need<engine::Node>(kBoard + "/ScrollTrack");

    // The slots: as many as saves hold numbers for.
    policySlots.clear();
    for (engine::Node* n : b.Children(kBoard + "/Slots", "policy-slot")) {
        const std::string path = n->Path();
        policySlots.push_back({&b.Need<engine::Label>(path + "/Content"),
                               &b.Need<engine::Image>(path + "/Icon"), &b.Need<engine::Image>(path), n});
    }
    if (policySlots.size() != static_cast<size_t>(NumberOfSlots))
        throw engine::BindError("PolicyManager: layout needs " + std::to_string(NumberOfSlots) +
                                " policy slots under " + kBoard + "/Slots, found " +
                                std::to_string(policySlots.size()));
    cancelNodes_.clear();
    for (int32_t i = 0; i < NumberOfSlots; ++i) {
        const std::string cancel = kBoard + "/Slots/Cancel" + std::to_string(i);
        cancelNodes_.push_back(&b.Need<engine::Node>(cancel));
        b.Wire(cancel, [this, i] { PolicyCancle(i); });
    }
    laidOutSize_ = {};
    defaultIcon = policySlots[0].icon->sprite;

    // The cards: card n - 1 is policy n, so the icon and the colour of a number are found by index.
    policyObjects.clear();
    for (engine::Node* n : b.Children(kBoard + "/List/Content", "policy-card")) {
        const std::string path = n->Path();
        const auto* values = n->Get<engine::NodeValues>();
        PolicyObject card;
        card.policy_num = values ? values->Get("policy_num") : 0;
        card.policy_type = values ? values->Get("policy_type") : 0;
        card.policy_condition = values ? values->Get("policy_condition") : 0;
        card.icon = &b.Need<engine::Image>(path + "/Icon");
        card.content = &b.Need<engine::Label>(path + "/Content");
        card.node = n;
        const int32_t expected = static_cast<int32_t>(policyObjects.size()) + 1;
        if (card.policy_num != expected)
            throw engine::BindError("PolicyManager: the card at " + path + " is policy " +
                                    std::to_string(card.policy_num) + ", the list needs policy " +
                                    std::to_string(expected) + " there (cards run 1, 2, 3 ... in order)");
        if (card.policy_type < 1 || card.policy_type >= static_cast<int32_t>(frameColors.size()))
            throw engine::BindError("PolicyManager: the card at " + path + " has policy_type " +
                                    std::to_string(card.policy_type) + "; types are 1 and 2");
        policyObjects.push_back(card);
    }
    for (size_t i = 0; i < policyObjects.size(); ++i) {
        auto& area = b.Need<engine::PointerArea>(policyObjects[i].node->Path());
        area.onPointerDown.AddListener(
            [this, i](const engine::PointerEvent& e) { policyObjects[i].OnPointerDown(e); });
        area.onDragBegin.AddListener(
            [this, i](const engine::PointerEvent& e) { policyObjects[i].OnDrag(e); });
        area.onDrag.AddListener([this, i](const engine::PointerEvent& e) { policyObjects[i].OnDrag(e); });
        area.onPointerUp.AddListener(
            [this, i](const engine::PointerEvent& e) { policyObjects[i].OnPointerUp(e); });
        area.onDragEnd.AddListener(
            [this, i](const engine::PointerEvent& e) { policyObjects[i].OnDragEnd(e); });
    }
    dropdown->onValueChanged.AddListener([this](int v) { PolicySort(v); });

    b.Console()
        .Field("dragdummyImage", dragdummyImage)
        .Field("dragdummyTransform", dragdummyTransform)
        .Field("policySlots", policySlots)
        .Field("policyNumbers", policyNumbers)
        .Field("currentSelectedPolicy", currentSelectedPolicy)
        .Field("policyParent", policyParent)
        .Field("defaultIcon", defaultIcon)
        .Field("policyIcons", policyIcons)
        .Field("dropdown", dropdown)
        .Field("scrollRect", scrollRect)
        .Field("costToChangeText", costToChangeText)
        .Field("policyObjects", policyObjects)
        .ReadOnly("NumberOfSlots", [] { return NumberOfSlots; })
        .ReadOnly("costToChange", [] { return costToChange; })
        .ReadOnly("listHeight", [this] { return policyParent->rect.size.y; })
        .ReadOnly("boardLayout", [this] { return static_cast<int32_t>(boardLayout); })
        .Operation("LayoutBoard", [this] { LayoutBoard(true); })
        .Operation("Policy_IconSet", [this] { Policy_IconSet(); })
        .Operation("Policy_Init", [this](bool reset) { Policy_Init(reset); })
        .Operation("PolicySlotSet", [this](bool intact) { PolicySlotSet(intact); })
        .Operation("GetColorCode", [this](int32_t n) { return GetColorCode(n); })
        .Operation("PolicyAllTextRefresh", [this] { PolicyAllTextRefresh(); })
        .Operation("CheckDraggingOverlap", [this] { return CheckDraggingOverlap(); })
        .Operation("ApplyPolicy", [this](int32_t slot) { ApplyPolicy(slot); })
        .Operation("CostCharge", [this] { CostCharge(); })
        .Operation("PolicyContentSet",
                   [this](int32_t num, int32_t cond) { return PolicyContentSet(num, cond); })
        .Operation("PolicyCancle", [this](int32_t slot) { PolicyCancle(slot); })
        .Operation("DropDownUI_Init", [this] { DropDownUI_Init(); })
        .Operation("PolicySort", [this](int32_t sorting) { PolicySort(sorting); })
        .Operation("PolicySort_Intact", [this](int32_t sorting) { PolicySort_Intact(sorting); })
        .Operation("Sort_Sub", [this](int32_t sorting) { return Sort_Sub(sorting); })
        .Operation("ContainPolicy", [this](int32_t n) { return ContainPolicy(n); })
        .Operation("PolicyConditionCheck", [this](int32_t c) { return PolicyConditionCheck(c); })
        .Operation("DropDownTextRefresh", [this] { DropDownTextRefresh(); });
}

void PolicyManager::Update(float) {
    LayoutBoard();
}

PolicyManager::BoardLayout PolicyManager::LayoutFor(engine::Vec2 size) {
    if (size.x >= 2 * kMargin + kColumnWidth + kMargin + kSideListMinWidth &&
        size.y >= 2 * kNarrowMargin + kColumnHeight)
        return LayoutSide;
    if (size.x >= 2 * kMargin + kColumnWidth &&
        size.y >= 2 * kMargin + kColumnHeight + kListGap + kStackedListMinHeight)
        return LayoutStacked;
    return LayoutNarrow;
}

void PolicyManager::LayoutBoard(bool force) {
    if (!board_ || !board_->ActiveInHierarchy()) return;
    const engine::Rect r = board_->ScreenRect();
    const engine::Vec2 size{r.w, r.h};
    if (!force && size.x == laidOutSize_.x && size.y == laidOutSize_.y) return;
    laidOutSize_ = size;
    boardLayout = LayoutFor(size);

    const bool narrow = boardLayout == LayoutNarrow;
    // A short wide board gives the slot column the height it needs out of its margins.
    const float margin = narrow ? kNarrowMargin
                         : boardLayout == LayoutSide
                             ? std::clamp(std::floor((size.y - kColumnHeight) * 0.5f), kNarrowMargin, kMargin)
                             : kMargin;
    float listX = margin, listY = margin;
    if (narrow) {
        // Two slots a row, each as wide as half the board, its cancel control inside its right end.
        const float cell = std::floor((size.x - 2 * margin - kGap) * 0.5f);
        for (size_t i = 0; i < policySlots.size(); ++i) {
            const float x = static_cast<float>(i % 2) * (cell + kGap);
            const float y = static_cast<float>(i / 2) * (kNarrowSlotHeight + kGap);
            Place(*policySlots[i].node, x, y, cell, kNarrowSlotHeight);
            if (i < cancelNodes_.size())
                Place(*cancelNodes_[i], x + cell - kNarrowCancelSize - 4.0f,
                      y + (kNarrowSlotHeight - kNarrowCancelSize) * 0.5f, kNarrowCancelSize,
                      kNarrowCancelSize);
        }
        const float slotsHeight = 2 * kNarrowSlotHeight + kGap;
        Place(*slotsNode_, margin, margin, size.x - 2 * margin, slotsHeight);
        const float rowY = margin + slotsHeight + kGap;
        const float filterWidth = std::min(kFilterWidth, std::floor((size.x - 2 * margin) * 0.45f));
        Place(*filterNode_, margin, rowY, filterWidth, kFilterHeight);
        Place(*costNode_, margin + filterWidth + 2 * kGap, rowY, size.x - 2 * margin - filterWidth - 2 * kGap,
              kFilterHeight);
        listY = rowY + kFilterHeight + kGap;
    } else {
        // One slot a row, the cancel control beside it and the filter right of the column.
        for (size_t i = 0; i < policySlots.size(); ++i) {
            const float y = static_cast<float>(i) * kSlotPitch;
            Place(*policySlots[i].node, 0.0f, y, SlotWidth, SlotHeight);
            if (i < cancelNodes_.size())
                Place(*cancelNodes_[i], SlotWidth + kGap, y - 6.0f, kCancelSize, kCancelSize);
        }
        Place(*slotsNode_, margin, margin, SlotWidth + kGap + kCancelSize, kColumnHeight);
        const float filterX = margin + kColumnWidth - kFilterWidth;
        Place(*filterNode_, filterX, margin, kFilterWidth, kFilterHeight);
        Place(*costNode_, filterX, margin + 80.0f, kFilterWidth, 150.0f);
        if (boardLayout == LayoutSide)
            listX = margin + kColumnWidth + kMargin;
        else
            listY = margin + kColumnHeight + kListGap;
    }
    // A narrow slot keeps its text between a smaller icon and its cancel control.
    for (PolicySlot& slot : policySlots) {
        engine::Node& icon = slot.icon->node();
        icon.rect.anchoredPosition.x = narrow ? 5.0f : 10.0f;
        icon.rect.size = narrow ? engine::Vec2{32.0f, 32.0f} : engine::Vec2{58.0f, 58.0f};
        engine::Node& text = slot.content->node();
        text.rect.offsetMin = narrow ? engine::Vec2{-41.0f, -5.0f} : engine::Vec2{-76.0f, -7.0f};
        text.rect.offsetMax =
            narrow ? engine::Vec2{-(kNarrowCancelSize + 6.0f), -4.0f} : engine::Vec2{-10.0f, -4.0f};
    }
    // A board shorter than any layout wants still gets a list, if an empty one.
    const float listWidth = std::max(0.0f, size.x - listX - margin);
    const float listHeight = std::max(0.0f, size.y - listY - margin);
    Place(*listNode_, listX, listY, listWidth, listHeight);
    // The strip the list scrolls by runs beside the cards, inside the list's frame.
    Place(*trackNode_, listX + std::max(0.0f, listWidth - 34.0f), listY + 16.0f, 20.0f,
          std::max(0.0f, listHeight - 32.0f));
}

void PolicyManager::Policy_IconSet() {
    policyIcons.assign(1, defaultIcon);
    for (const PolicyObject& card : policyObjects) policyIcons.push_back(card.icon->sprite);
}

void PolicyManager::Policy_Init(bool reset) {
    dragdummyTransform = &dragdummyImage->node();
    // A loaded board stays in force; a slot list of another length cannot be matched to the slots.
    if (reset || policyNumbers.size() != static_cast<size_t>(NumberOfSlots))
        policyNumbers.assign(NumberOfSlots, 0);
    // A number no card carries (a damaged save) would have no icon or colour: that slot is empty.
    for (int32_t& n : policyNumbers)
        if (n < 0 || n > static_cast<int32_t>(policyObjects.size())) n = 0;
    PolicySlotSet(false);
}

void PolicyManager::PolicySlotSet(bool intact) {
    for (size_t i = 0; i < policySlots.size() && i < policyNumbers.size(); ++i) {
        const int32_t n = policyNumbers[i];
        policySlots[i].frame->color = frameColors[GetColorCode(n)];
        policySlots[i].icon->sprite = IconOf(n);
        policySlots[i].content->SetText(PolicyContentSet(n, 0));
    }
    if (intact)
        PolicySort_Intact(dropdown->Value());
    else
        PolicySort(dropdown->Value());
}

int32_t PolicyManager::GetColorCode(int32_t policyNum) const {
    if (policyNum <= 0 || policyNum > static_cast<int32_t>(policyObjects.size())) return 0;
    return policyObjects[policyNum - 1].policy_type;
}

const std::string& PolicyManager::IconOf(int32_t policyNum) const {
    if (policyNum < 0 || static_cast<size_t>(policyNum) >= policyIcons.size()) return defaultIcon;
    return policyIcons[policyNum];
}

void PolicyManager::PolicyAllTextRefresh() {
    if (policyNumbers.empty()) return;
    for (size_t i = 0; i < policySlots.size() && i < policyNumbers.size(); ++i)
        policySlots[i].content->SetText(PolicyContentSet(policyNumbers[i], 0));
    for (const PolicyObject& card : policyObjects)
        card.content->SetText(PolicyContentSet(card.policy_num, card.policy_condition));
    costToChangeText->SetText(At(TextHelper::Instance().String_Content, 45) + "\n  <sprite index=6> " +
                              std::to_string(costToChange));
    DropDownTextRefresh();
}

std::string PolicyManager::PolicyContentSet(int32_t num, int32_t conditionNum) const {
    const TextHelper& text = TextHelper::Instance();
    if (num == 0) return At(text.String_Content, 44);
    std::string s = "<#D8FF00><size=105%>" + At(text.String_Policy, num - 1) + "</size></color>\n";
    const bool locked = conditionNum >= 1 && !PolicyConditionCheck(conditionNum);
    if (locked)
        s += "<lowercase><#FFA360>" + At(text.String_Content, 11) +
             "</color></lowercase> : " + At(text.String_PolicyCondition, conditionNum - 1) + "\n";
    s += At(text.String_PolicyContent, num - 1);
    // Locked and unlocked cards take the same number of lines.
    if (!locked) s += "\n\n";
    return s;
}

engine::Vec2 PolicyManager::DragImagePosition() const {
    const engine::Rect r = dragdummyImage->node().ScreenRect();
    const engine::Vec2 pivot = dragdummyImage->node().rect.pivot;
    return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

void PolicyManager::MoveDragImage(engine::Vec2 canvasPoint) {
    engine::Node& n = dragdummyImage->node();
    const engine::Rect parent = n.Parent() ? n.Parent()->ScreenRect() : engine::Rect{};
    // Anchored at the parent's top-left corner: the pivot lands on the point.
    n.rect.anchorMin = n.rect.anchorMax = {0.0f, 0.0f};
    n.rect.anchoredPosition = {canvasPoint.x - parent.x, canvasPoint.y - parent.y};
}

engine::Rect PolicyManager::DropRect() const {
    // The drop area is the square at the middle of the dragged icon, which hangs above the finger
    // so the finger does not hide it.
    const engine::Vec2 p = DragImagePosition();
    return {p.x - DropSize * 0.5f, p.y - DropSize * 1.5f, DropSize, DropSize};
}

bool PolicyManager::CheckDraggingOverlap() {
    const engine::Rect drop = DropRect();
    for (size_t i = 0; i < policySlots.size(); ++i) {
        // The slot as the board lays it out (SlotWidth x SlotHeight wherever the board has the room).
        const engine::Rect slot = policySlots[i].node->ScreenRect();
        // Rects that only touch edge to edge do not overlap.
        if (drop.x < slot.x + slot.w && drop.x + drop.w > slot.x && drop.y < slot.y + slot.h &&
            drop.y + drop.h > slot.y) {
            ApplyPolicy(static_cast<int32_t>(i));
            return true;
        }
    }
    return false;
}

void PolicyManager::ApplyPolicy(int32_t slotNum) {
    if (slotNum < 0 || static_cast<size_t>(slotNum) >= policySlots.size() ||
        static_cast<size_t>(slotNum) >= policyNumbers.size())
        return;
    if (policyNumbers[slotNum] != 0) CostCharge();
    PolicySlot& slot = policySlots[slotNum];
    slot.frame->color = frameColors[GetColorCode(currentSelectedPolicy)];
    slot.icon->sprite = IconOf(currentSelectedPolicy);
    slot.content->SetText(PolicyContentSet(currentSelectedPolicy, 0));
    policyNumbers[slotNum] = currentSelectedPolicy;
    PolicySort_Intact(dropdown->Value());
}

void PolicyManager::CostCharge() {
    // No check for enough money first: a change the company cannot afford ends the game.
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetMoney(ledger.Money() - static_cast<float>(costToChange));
    ledger.ResourceUIDisplay();
    SoundHelper::Instance().PlayOnce(kChargeCue, 1.0f);
    JournalHelper::Instance().MoneyInfoSet();
}

void PolicyManager::PolicyCancle(int32_t slotNum) {
    if (slotNum < 0 || static_cast<size_t>(slotNum) >= policyNumbers.size()) return;
    if (policyNumbers[slotNum] == 0) return;
    CostCharge();
    policyNumbers[slotNum] = 0;
    PolicySlotSet(true);
}

void PolicyManager::DropDownUI_Init() {
    LayoutBoard();
    dropdown->Set(0, false);
    PolicySort(0);
}

void PolicyManager::PolicySort(int32_t sorting) {
    const int32_t count = Sort_Sub(sorting);
    scrollRect->StopMovement();
    policyParent->rect.anchoredPosition = {0.0f, 0.0f};
    policyParent->rect.size.y = count * CardHeight + ListMargin;
}

void PolicyManager::PolicySort_Intact(int32_t sorting) {
    const int32_t count = Sort_Sub(sorting);
    policyParent->rect.size.y = count * CardHeight + ListMargin;
}

int32_t PolicyManager::Sort_Sub(int32_t sorting) {
    int32_t count = static_cast<int32_t>(policyObjects.size());
    float y = ListMargin;
    for (PolicyObject& card : policyObjects) {
        bool shown = sorting == 0 || card.policy_type == sorting;
        if (!shown) --count;
        if (shown && ContainPolicy(card.policy_num)) {
            shown = false;
            --count;
        }
        card.node->SetActive(shown);
        // The shown cards stand one under another in card order.
        if (shown) {
            card.node->rect.anchoredPosition.y = y;
            y += CardHeight;
        }
    }
    ProductionManager::Instance().MultiplyCheck();
    ProductionManager::Instance().ConsumePopCheck();
    MakingHelper::Instance().GetGunInfo();
    return count;
}

bool PolicyManager::ContainPolicy(int32_t policy) const {
    // Slot value 0 is an empty slot, never a policy.
    if (policy == 0) return false;
    return std::find(policyNumbers.begin(), policyNumbers.end(), policy) != policyNumbers.end();
}

bool PolicyManager::PolicyConditionCheck(int32_t conditionNum) const {
    const auto& owned = BuildHelper::Instance().OwnedNumberOfBuilding;
    switch (conditionNum) {
        case 1:
            return MarketManager::Instance().market_time_stack >= 2;
        case 2:
            return owned[kPowerPlant] >= 10;
        case 3:
            return owned[kPowerPlant] >= 5;
        case 4:
            return owned[kLab] >= 10;
        case 5:
            return owned[kHouse] >= 10;
        default:
            return true;
    }
}

void PolicyManager::DropDownTextRefresh() {
    const auto& types = TextHelper::Instance().String_PolicyType;
    for (size_t i = 0; i < dropdown->options.size(); ++i)
        dropdown->options[i] = At(types, static_cast<int32_t>(i));
    dropdown->RefreshShownValue();
}

}  // namespace gunworks
