#pragma once

#include "engine/console/Binding.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Widget.h"

namespace gunworks {

// A slot of the policy board: the adopted policy's text and icon, in a frame of its type's colour.
struct PolicySlot {
    engine::Label* content = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* frame = nullptr;
    engine::Node* node = nullptr;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::PolicySlot> {
    static void Describe(RecordSchema<gunworks::PolicySlot>& s) {
        s.Field("content", &gunworks::PolicySlot::content)
            .Field("icon", &gunworks::PolicySlot::icon)
            .Field("frame", &gunworks::PolicySlot::frame)
            .Field("node", &gunworks::PolicySlot::node);
    }
};
