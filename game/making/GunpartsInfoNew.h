#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/console/Binding.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"

namespace gunworks {

// One row of the design panel: one part, its grade on a slider (0 = not used, 1 to 3 = grade), the
// part's name, what the chosen grade adds to the gun and a warning while the firearm research is short
// of what that grade needs. Choosing a grade clears the other rows of the same part type.
class GunpartsInfoNew {
  public:
    int32_t gunpartsType = 0;
    int32_t gunpartsNum = 0;
    engine::Label* result = nullptr;
    engine::Slider* value_changer = nullptr;
    engine::Label* detailName = nullptr;
    engine::Label* textWarning = nullptr;
    // The grade the row returns to on every reset.
    float startPoint = 0.0f;
    // The row's own node in the panel.
    engine::Node* row = nullptr;

    // The chosen grade 0..3 (the slider's value).
    int32_t Grade() const;
    // The table row of the chosen grade, -1 for grade 0.
    int32_t TableRow() const;

    // The slider's handler, for the player's moves and the program's alike.
    void OnSliderValueChange(float value);
    void UIReSet_WithValue();
    // Name, warning and stat changes in the current language.
    void OnlyTextRefresh();
    void SetWarning();
    // Whether the chosen grade's research requirement is met; always for grade 0.
    bool RequiredCheck() const;
    // Whether the research the table row `r` needs is bought; true for no row (-1).
    static bool RowResearched(int32_t r);
    // "Receiver Tech Lv5 required" for the row's warning.
    std::string NoticeRequired() const;
    // "Receiver Tech Lv5" for the automatic-design report.
    std::string NoticeRequired_AutoAlarm() const;
    // The stat changes of the chosen grade, empty for grade 0.
    std::string ResultShow() const;
    // Writes the stat changes of the chosen grade's row of `array` into `text`.
    void ResultShow_Array(const std::array<std::array<float, 12>, 120>& array, engine::Label* text) const;

    // The stat changes of one grade as the row shows them: each non-zero stat in stat order, names
    // from `statNames`, iron and copper as their icons and multiplied by `difficulty`; one line break,
    // before the weight when fewer than five stats change, else before the fifth.
    static std::string StatChangesText(const std::array<float, 12>& values, float difficulty,
                                       const std::vector<std::string>& statNames);
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::GunpartsInfoNew> {
    static void Describe(RecordSchema<gunworks::GunpartsInfoNew>& s) {
        using R = gunworks::GunpartsInfoNew;
        s.Field("gunpartsType", &R::gunpartsType)
            .Field("gunpartsNum", &R::gunpartsNum)
            .Field("result", &R::result)
            .Field("value_changer", &R::value_changer)
            .Field("detailName", &R::detailName)
            .Field("textWarning", &R::textWarning)
            .Field("startPoint", &R::startPoint)
            .Field("row", &R::row)
            .Computed(
                "RequiredCheck", +[](const R& r) { return r.RequiredCheck(); });
    }
};
