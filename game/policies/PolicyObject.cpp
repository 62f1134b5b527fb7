#include "game/policies/PolicyObject.h"

#include "engine/scene/Node.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollView.h"
#include "game/policies/PolicyManager.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

// A pick-up needs the card's condition; a locked card cannot be taken.
void PolicyObject::OnPointerDown(const engine::PointerEvent&) {
    PolicyManager& board = PolicyManager::Instance();
    if (board.dragdummyImage->node().ActiveSelf()) return;  // another finger is dragging a card
    if (!board.PolicyConditionCheck(policy_condition)) return;
    board.currentSelectedPolicy = policy_num;
    ButtonHelper::Instance().ZClickSound(0);
}

// The picked card's icon follows the finger; any other card's drag scrolls the list instead, so a
// locked card does not stop the list from moving.
void PolicyObject::OnDrag(const engine::PointerEvent& e) {
    PolicyManager& board = PolicyManager::Instance();
    if (board.currentSelectedPolicy != policy_num) {
        if (!e.dragging) return;
        if (!board.scrollRect->Dragging())
            board.scrollRect->OnDragBegin(e);
        else
            board.scrollRect->OnDrag(e);
        return;
    }
    engine::Node& dummy = board.dragdummyImage->node();
    if (!dummy.ActiveSelf()) {
        board.dragdummyImage->sprite = icon->sprite;
        dummy.SetActive(true);
    }
    board.MoveDragImage(e.position);
}

void PolicyObject::OnPointerUp(const engine::PointerEvent& e) {
    PolicyManager& board = PolicyManager::Instance();
    // Only the card that was picked up drops; a tap with no drag puts it back.
    if (board.currentSelectedPolicy != policy_num) return;
    if (e.dragging && board.dragdummyImage->node().ActiveSelf() && board.CheckDraggingOverlap())
        ButtonHelper::Instance().ZClickSound(0);
    board.dragdummyImage->node().SetActive(false);
    board.currentSelectedPolicy = 0;
}

void PolicyObject::OnDragEnd(const engine::PointerEvent& e) {
    PolicyManager& board = PolicyManager::Instance();
    if (board.scrollRect->Dragging()) board.scrollRect->OnDragEnd(e);
}

}  // namespace gunworks
