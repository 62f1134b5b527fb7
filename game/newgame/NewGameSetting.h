#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Clock;
class Image;
class Label;
class Node;
class SettingsStore;
class Slider;
class TextInput;
class Toggle;
class ScrollView;
}  // namespace engine

namespace gunworks {

// The new-game panel: name, logo, seed, map size, difficulty sliders and presets, rivals, tutorial;
// and the difficulty multipliers of the game in progress.
//
// Slider ranges, in whole steps: the research and rival power sliders run 1..15, so their middle
// (multiplier 1) is 8 and the presets' positions 6, 11 and 13 give 0.857, 1.857 and 2.429. The
// building and gun part sliders run -71..89 in finer steps (80 from 50 % up to the middle 9, 80 from
// there to 300 %), so the same positions give 0.981, 1.05 and 1.1: those two prices compound (dearer
// mines make less metal, and every gun takes more of it), and a few per cent more on both moves a
// company from winning most games to losing most. Map size runs 0..2, rivals 1..5.
class NewGameSetting : public Manager<NewGameSetting> {
  public:
    static constexpr int32_t maxNameLength = 20;
    static constexpr float maxDifficultyModify = 0.25f;
    static constexpr float minBuildCost = 0.5f;
    static constexpr float maxBuildCost = 3.0f;
    static constexpr float costSliderMin = 1.0f;
    static constexpr float costSliderMax = 15.0f;
    static constexpr float fineSliderMin = -71.0f;
    static constexpr float fineSliderMax = 89.0f;

    float difficulty_BuildingPrice = 1.0f;
    float difficulty_ResearchPrice = 1.0f;
    float difficulty_GunPartsPrice = 1.0f;
    float difficulty_RivalPower = 1.0f;
    float totalDifficulty = 100.0f;

    engine::TextInput* seed_input = nullptr;
    engine::Slider* mapsize_slider = nullptr;
    engine::Node* newgamePopUp = nullptr;
    engine::TextInput* corporationName_Input = nullptr;
    engine::Image* corporateLogo_Show = nullptr;
    engine::Label* difficulty_show = nullptr;
    engine::Label* buildcost_show = nullptr;
    engine::Slider* buildcost_slider = nullptr;
    engine::Label* researchcost_show = nullptr;
    engine::Slider* researchcost_slider = nullptr;
    engine::Label* gunpartscost_show = nullptr;
    engine::Slider* gunpartscost_slider = nullptr;
    engine::Label* rivalpower_show = nullptr;
    engine::Slider* rivalpower_slider = nullptr;
    engine::Slider* numberofrivals_slider = nullptr;
    engine::Node* tutorialHide_Obj = nullptr;
    engine::Toggle* tutoHideToggle = nullptr;
    std::array<engine::Toggle*, 4> difficultyToggles{};
    std::vector<engine::Label*> difficultyContentTexts;
    engine::Node* EnterYourName = nullptr;
    engine::Node* EnterYourNameHighLight = nullptr;
    // The panel itself, hidden when a game starts.
    engine::Node* panel = nullptr;
    // The rows between the title and the start button, which scroll on a short canvas.
    engine::ScrollView* bodyView = nullptr;

    // The game's clock (seeds) and settings store (the last written name), set in Bind.
    engine::Clock* clock = nullptr;
    engine::SettingsStore* settings = nullptr;

    // Finds the page's widgets and wires its buttons, then WireControls(); registers with the console.
    void Bind(engine::Binder& b) override;
    // Wires the sliders, toggles and inputs to the handlers below and sets the slider ranges.
    void WireControls();
    // Before the first frame: the name input's limit and validator.
    void Start() override;
    // Lays the body out again when the page's width changed.
    void Update(float frameSeconds) override;
    // Places the body's rows for the page's width: a row of two blocks (name | logo, seed | map size)
    // puts its second block under the first when the page is too narrow for both side by side, and
    // the rows below move down by what that adds; a hidden row takes no room.
    void LayoutBody();
    // Whether a game is in progress that a new one would replace (a map exists and the game is not over).
    bool GameInProgress() const;

    // The character to insert at `index` of `input`, or 0 to refuse it.
    static char32_t MyValidate(const std::string& input, char32_t charToValidate, size_t index);
    // A name from outside the input (the stored "lastWrittenName", which a hand-edited settings file
    // may spoil) as typing it would leave it: one line, at most maxNameLength characters, each past
    // MyValidate; and no space at the end.
    static std::string NameAsTyped(std::string_view text);
    void GameSettingShow();
    void Text_Init();
    void SeedInputEnd();
    void GameStartPopUp();
    void GameStart(bool yes);
    void HideEnterYourName();
    void MapSizeDifficulty(float value);
    void BuildCostDifficulty(float value);
    void ResearchCostDifficulty(float value);
    void GunPartsCostDifficulty(float value);
    void RivalPowerDifficulty(float value);
    void Diffiuclty_Set(int32_t num);
    void ButtonLogoChange(bool forward);
    int32_t LogoNum() const { return logoNum; }

    // The numeric rules, on a slider's range.
    static float GetMedium(float minimum, float maximum) { return (minimum + maximum) / 2.0f; }
    static float SlideValueModify(float value, float minimum, float maximum);
    static float GetTotalDifficulty(float b, float r, float g, float p, float mapSize, float rivals);
    // The low 32 bits of the clock's 100-ns ticks, as a signed number.
    std::string ClockSeedText() const;

    float SlideValueModify(float value, const engine::Slider& slider) const;
    float GetMedium(const engine::Slider& slider) const;
    float GetTotalDifficulty() const;
    std::string DifficultyText() const;

  private:
    void OptionReset();
    void SetTextTotalDifficulty();
    void CostText(engine::Label* show, engine::Slider* slider, float value);

    int32_t logoNum = 0;

    // A row of the body as the layout places it, for a page wide enough for the layout's two columns.
    struct BodyRow {
        engine::Node* node = nullptr;
        float top = 0.0f, height = 0.0f;
        // The block that stands right of the first one (tag "second-column"), if the row has two.
        engine::Node* second = nullptr;
        engine::Vec2 secondPos{};
    };
    std::vector<BodyRow> bodyRows_;
    float bodyWidth_ = -1.0f;
    bool bodyDirty_ = true;
};

}  // namespace gunworks
