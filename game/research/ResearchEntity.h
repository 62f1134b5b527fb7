#pragma once
#include <cstdint>
#include <vector>

#include "engine/console/Binding.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

namespace gunworks {

// One production research item on the research screen: which item it is, the counter it sets and
// to what level, and the items that must be bought first. Its card is made from the
// "ResearchEntry" template: a button, with the entry's text as its first child.
struct ResearchEntity {
    int32_t researchNum = 0;
    int32_t research_Type = 0;
    int32_t level = 0;
    // Empty when the item needs nothing before it.
    std::vector<int32_t> required_research;

    engine::Node* card = nullptr;
    engine::Button* button = nullptr;
    engine::Label* text = nullptr;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::ResearchEntity> {
    static void Describe(RecordSchema<gunworks::ResearchEntity>& s) {
        using E = gunworks::ResearchEntity;
        s.Field("researchNum", &E::researchNum)
            .Field("research_Type", &E::research_Type)
            .Field("level", &E::level)
            .Field("required_research", &E::required_research)
            .Field("card", &E::card)
            .Field("button", &E::button)
            .Field("text", &E::text);
    }
};
