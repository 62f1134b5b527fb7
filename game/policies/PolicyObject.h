#pragma once
#include <cstdint>

namespace engine {
class Image;
class Label;
class Node;
struct PointerEvent;
}  // namespace engine

namespace gunworks {

// A card of the policy list. Its number, type and condition come with the board's screen; the card
// takes the pointer's press, drag and release and hands them to the board.
struct PolicyObject {
    int32_t policy_num = 0;
    engine::Image* icon = nullptr;
    engine::Label* content = nullptr;
    // Condition that unlocks the card, 0 for none.
    int32_t policy_condition = 0;
    // 1 or 2: the slot frame colour and the list filter.
    int32_t policy_type = 0;
    engine::Node* node = nullptr;

    void OnPointerDown(const engine::PointerEvent& e);
    void OnDrag(const engine::PointerEvent& e);
    void OnPointerUp(const engine::PointerEvent& e);
};

}  // namespace gunworks
