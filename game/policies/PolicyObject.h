#pragma once
#include <cstdint>

#include "engine/console/Binding.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Widget.h"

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
    void OnDragEnd(const engine::PointerEvent& e);
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::PolicyObject> {
    static void Describe(RecordSchema<gunworks::PolicyObject>& s) {
        s.Field("policy_num", &gunworks::PolicyObject::policy_num)
            .Field("icon", &gunworks::PolicyObject::icon)
            .Field("content", &gunworks::PolicyObject::content)
            .Field("policy_condition", &gunworks::PolicyObject::policy_condition)
            .Field("policy_type", &gunworks::PolicyObject::policy_type)
            .Field("node", &gunworks::PolicyObject::node);
    }
};
