#pragma once
#include <cstdint>

#include "engine/console/Binding.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

namespace gunworks {

// One firearm research entry of the research screen: the kind it buys a level of (0..7 a part type,
// 8 material saving, 9 lightweighting). Its card is made from the "FirearmEntry" template: a button,
// with the entry's text as its first child.
struct ResearchEntity_Gun {
    int32_t research_Type = 0;

    engine::Node* card = nullptr;
    engine::Button* button = nullptr;
    engine::Label* text = nullptr;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::ResearchEntity_Gun> {
    static void Describe(RecordSchema<gunworks::ResearchEntity_Gun>& s) {
        using E = gunworks::ResearchEntity_Gun;
        s.Field("research_Type", &E::research_Type)
            .Field("card", &E::card)
            .Field("button", &E::button)
            .Field("text", &E::text);
    }
};
