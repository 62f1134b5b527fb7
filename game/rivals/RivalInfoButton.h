#pragma once

#include "engine/console/Binding.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"

namespace gunworks {

// One row of the rival list: the row itself, the rival's logo and the label with its figures.
struct RivalInfoButton {
    engine::Node* row = nullptr;
    engine::Image* logo = nullptr;
    engine::Label* content_text = nullptr;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::RivalInfoButton> {
    static void Describe(RecordSchema<gunworks::RivalInfoButton>& s) {
        s.Field("row", &gunworks::RivalInfoButton::row)
            .Field("logo", &gunworks::RivalInfoButton::logo)
            .Field("content_text", &gunworks::RivalInfoButton::content_text);
    }
};
