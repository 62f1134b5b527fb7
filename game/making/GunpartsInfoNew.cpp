/*
 * Turns the position of one part row's slider into a row number of the part tables, and that
 * number into the row's warning and stat text. The research check, the notices and the stat text
 * all start from TableRow, where -1 stands for no part chosen. A slider change clears the sibling
 * rows, refreshes this row's texts and then has MakingHelper recompute the whole gun.
 */
#include "game/making/GunpartsInfoNew.h"

#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "game/data/TextHelper.h"
#include "game/making/MakingHelper.h"
#include "game/newgame/NewGameSetting.h"
#include "game/research/ResearchHelper.h"

namespace gunworks {

namespace {

// An index outside the list gives an empty string, and the static keeps the returned reference
// valid after the call.
const std::string& EntryOf(const std::vector<std::string>& list, int i) {
    static const std::string none;
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : none;
}

}  // namespace

// The slider takes whole numbers only, so its value is the grade as it stands.
int32_t GunpartsInfoNew::Grade() const {
    return value_changer ? engine::Truncate(value_changer->Value()) : 0;
}

int32_t GunpartsInfoNew::TableRow() const {
    const int32_t g = Grade();
    // Part 6 at grade 2 gives 3 * 6 + 2 - 1 = 19.
    return g >= 1 ? 3 * gunpartsNum + g - 1 : -1;
}

void GunpartsInfoNew::OnSliderValueChange(float value) {
    MakingHelper& making = MakingHelper::Instance();
    // Only a positive value clears the siblings. Their reset can run this same handler, and with a
    // startPoint of 0 that nested call skips the loop, which ends the recursion.
    if (value > 0.0f && gunpartsType >= 0 && gunpartsType < MakingHelper::NumberOfPartsType)
        for (auto& other : *making.PartsDetailList[static_cast<size_t>(gunpartsType)])
            if (other.get() != this) other->UIReSet_WithValue();
    SetWarning();
    if (result) result->SetText(ResultShow());
    // Runs after the siblings are cleared, so their old grades are no longer in the sum.
    making.GetGunInfo();
}

void GunpartsInfoNew::UIReSet_WithValue() {
    if (value_changer) value_changer->Set(startPoint);
}

void GunpartsInfoNew::OnlyTextRefresh() {
    if (detailName) detailName->SetText(EntryOf(TextHelper::Instance().String_GunPartsDetail, gunpartsNum));
    SetWarning();
    if (result) result->SetText(ResultShow());
}

void GunpartsInfoNew::SetWarning() {
    if (textWarning) textWarning->SetText(RequiredCheck() ? std::string() : NoticeRequired());
}

bool GunpartsInfoNew::RequiredCheck() const {
    return RowResearched(TableRow());
}

bool GunpartsInfoNew::RowResearched(int32_t r) {
    // Callers that need a part to be chosen must rule out -1 themselves, as GetGunInfo and
    // NullPartsShow do.
    if (r < 0 || r >= MakingHelper::NumberOfNewParts) return true;
    const auto& need = MakingHelper::Instance().partsRequried[static_cast<size_t>(r)];
    const std::vector<int32_t>& levels = ResearchHelper::Instance().gunResearchLevel;
    // A kind outside the list counts as level 0, so it passes only where the needed level is 0 or
    // below.
    const int32_t have = need[0] >= 0 && static_cast<size_t>(need[0]) < levels.size()
                             ? levels[static_cast<size_t>(need[0])]
                             : 0;
    return have >= need[1];
}

std::string GunpartsInfoNew::NoticeRequired() const {
    return NoticeRequired_AutoAlarm() + " " + EntryOf(TextHelper::Instance().String_Content, 31);
}

std::string GunpartsInfoNew::NoticeRequired_AutoAlarm() const {
    const int32_t r = TableRow();
    if (r < 0 || r >= MakingHelper::NumberOfNewParts) return {};
    const auto& need = MakingHelper::Instance().partsRequried[static_cast<size_t>(r)];
    return EntryOf(TextHelper::Instance().String_GunResearch, need[0]) + " Lv" + std::to_string(need[1]);
}

std::string GunpartsInfoNew::ResultShow() const {
    const int32_t r = TableRow();
    if (r < 0 || r >= MakingHelper::NumberOfNewParts) return {};
    return StatChangesText(MakingHelper::Instance().partsValue_New[static_cast<size_t>(r)],
                           NewGameSetting::Instance().difficulty_GunPartsPrice,
                           TextHelper::Instance().String_GunPartsInfo);
}

void GunpartsInfoNew::ResultShow_Array(const std::array<std::array<float, 12>, 120>& array,
                                       engine::Label* text) const {
    const int32_t r = TableRow();
    if (!text) return;
    // Without a row the label is emptied, or it would keep the text of an earlier grade.
    if (r < 0 || r >= MakingHelper::NumberOfNewParts) {
        text->SetText({});
        return;
    }
    text->SetText(StatChangesText(array[static_cast<size_t>(r)],
                                  NewGameSetting::Instance().difficulty_GunPartsPrice,
                                  TextHelper::Instance().String_GunPartsInfo));
}

std::string GunpartsInfoNew::StatChangesText(const std::array<float, 12>& values, float difficulty,
                                             const std::vector<std::string>& statNames) {
    int count = 0, fifth = -1;
    // Finds the fifth non-zero stat. Changes in stats 0, 2, 3, 5, 7 and 10 put the break before
    // stat 7; changes in 0, 4 and 10 fall back to stat 9, which is zero there and skipped, so no
    // break appears.
    for (int j = 0; j < 12; ++j)
        if (values[j] != 0.0f && ++count == 5) fifth = j;
    const int breakBefore = count < 5 ? 9 : fifth;
    std::string s;
    for (int j = 0; j < 12; ++j) {
        float v = values[j];
        if (v == 0.0f) continue;
        if (j == breakBefore) s += "\n";
        if (j == 10)
            s += "<size=75%><sprite index=3></size>";
        else if (j == 11)
            s += "<size=75%><sprite index=2></size>";
        else
            s += "<lowercase><#78FFF7>" + EntryOf(statNames, j) + "</color></lowercase>";
        if (v > 0.0f) s += "+";
        // Only iron and copper scale with difficulty: 2 at a difficulty of 1.5 shows as 3.
        if (j >= 10) v *= difficulty;
        s += engine::FormatMaxDecimals(v, 3);
        s += "  ";
    }
    return s;
}

}  // namespace gunworks
