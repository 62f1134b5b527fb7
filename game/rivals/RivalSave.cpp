/*
 * Copies the rivals out of RivalHelper into plain records for the game file and rebuilds them from
 * such records. Capture takes the figures as they stand, so the checking is all done in Restore.
 * Restore measures logo numbers against PlayerHelper's logo list and player number, so both must
 * be set before it runs.
 */
#include "game/rivals/RivalSave.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/ledger/PlayerHelper.h"
#include "game/rivals/RivalHelper.h"

namespace gunworks {

void Capture(RivalSave& s) {
    const RivalHelper& helper = RivalHelper::Instance();
    s.NumberOfRivals = helper.NumberOfRiveals;
    s.rivals.clear();
    for (const RivalPtr& r : helper.rivals)
        s.rivals.push_back({r->Tech, r->Money, r->AI_Num, r->Potential, r->BuildMaterials,
                            std::vector<int32_t>(r->OwnedBuilding.begin(), r->OwnedBuilding.end()),
                            std::vector<float>(r->OwnedResource.begin(), r->OwnedResource.end()),
                            r->rivalType});
}

void Restore(const RivalSave& s) {
    RivalHelper& helper = RivalHelper::Instance();
    const auto logos = static_cast<int32_t>(PlayerHelper::Instance().Logos.size());
    const int32_t player = PlayerHelper::Instance().PlayerNum;
    helper.NumberOfRiveals = std::clamp(s.NumberOfRivals, 0, static_cast<int32_t>(RivalHelper::NumberOfRows));
    // Emptied before the loop because the duplicate check below searches this same list: of two
    // records with one logo, the first wins.
    helper.rivals.clear();
    for (const RivalRecordSave& r : s.rivals) {
        // Counts the rivals kept, not the records read, so a skipped record takes up no row.
        if (helper.rivals.size() >= static_cast<size_t>(RivalHelper::NumberOfRows)) break;
        if (r.AI_Num < 0 || r.AI_Num >= logos || r.AI_Num == player || helper.GetRivalIndex(r.AI_Num) >= 0)
            continue;
        auto rival = std::make_shared<Rival>();
        rival->Tech = std::clamp(r.Tech, 0, RivalHelper::MaxTech);
        rival->Money = r.Money;
        rival->AI_Num = r.AI_Num;
        rival->Potential = std::isfinite(r.Potential) ? r.Potential : 1.0f;
        // The finite test comes first because std::max(NaN, 0.0f) gives back NaN.
        rival->BuildMaterials = std::isfinite(r.BuildMaterials) ? std::max(r.BuildMaterials, 0.0f) : 0.0f;
        // With a saved list of two, a third entry keeps the value a new Rival starts with; surplus
        // saved entries are ignored.
        for (size_t k = 0; k < rival->OwnedBuilding.size() && k < r.OwnedBuilding.size(); ++k)
            rival->OwnedBuilding[k] = std::max(r.OwnedBuilding[k], 0);
        for (size_t k = 0; k < rival->OwnedResource.size() && k < r.OwnedResource.size(); ++k) {
            const float v = r.OwnedResource[k];
            rival->OwnedResource[k] = std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
        }
        rival->rivalType = r.rivalType == 1 ? 1 : 0;
        helper.rivals.push_back(std::move(rival));
    }
    // The records that loaded are the rivals, whatever count the file gave beside them (the count
    // alone, with no records, makes that many new rivals at the end of loading).
    if (!helper.rivals.empty()) helper.NumberOfRiveals = static_cast<int32_t>(helper.rivals.size());
}

}  // namespace gunworks
