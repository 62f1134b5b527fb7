/*
 * Copies the bought production items and the firearm levels between the running ResearchHelper and
 * the save record. An empty list is stored as no value and read back as an empty list.
 */
#include "game/research/ResearchSave.h"

#include <algorithm>

#include "game/research/ResearchHelper.h"

namespace gunworks {

void Capture(ResearchSave& s) {
    const ResearchHelper& research = ResearchHelper::Instance();
    if (research.researchCompleted.empty())
        s.researchCompleted.reset();
    else
        s.researchCompleted = research.researchCompleted;
    if (research.gunResearchLevel.empty())
        s.gunResearchLevel.reset();
    else
        s.gunResearchLevel = research.gunResearchLevel;
}

void Restore(const ResearchSave& s) {
    ResearchHelper& research = ResearchHelper::Instance();
    research.researchCompleted = s.researchCompleted.value_or(std::vector<bool>{});
    research.gunResearchLevel.clear();
    // The clear above has to come first: this early return must not leave an earlier game's levels
    // in place.
    if (!s.gunResearchLevel ||
        s.gunResearchLevel->size() != static_cast<size_t>(ResearchHelper::NumberOfGunResearch))
        return;
    for (int32_t level : *s.gunResearchLevel)
        research.gunResearchLevel.push_back(std::clamp(level, 0, ResearchHelper::maxSavedGunLevel));
}

}  // namespace gunworks
