#pragma once
#include <vector>

#include "game/lifecycle/Manager.h"

namespace engine {
class Audio;
class Slider;
class Dropdown;
class Label;
class Node;
class Toggle;
}  // namespace engine

namespace gunworks {

// The player's settings controls: music volume, effects volume and language. The same control
// sits on the main menu's and the in-game menu's settings pages; all copies move together.
class SettingHelper : public Manager<SettingHelper> {
  public:
    // The mixer's two volume parameters, in decibels.
    static constexpr const char* kMixerVolumeBGM = "volumeBGM";
    static constexpr const char* kMixerVolumeSoundFx = "volumeSoundFx";

    // Exposes the mixer's two volume parameters.
    void Awake() override;
    // Finds every copy of the controls and wires their handlers.
    void Bind(engine::Binder& b) override;

    // Applies the stored settings to the controls and the mixer.
    void Setting_Init();
    // The stored interface size, applied before the first frame so the loading screen already has it
    // (Setting_Init applies it again with the other settings).
    void UiScale_Init();
    void SetVolumeBGM(float volume);
    void SetVolumeSoundFX(float volume);
    // 0 Korean, otherwise English.
    void SetLanguage(int languageIndex);
    // The interface scale in whole percent, kept to 90..150 and to the page's steps; applied to
    // every screen at once and stored.
    void SetUiScale(int percent);
    // One step up (+1) or down (-1) from the stored scale.
    void UiScaleStep(int direction);
    static constexpr int kUiScaleMin = 90;
    static constexpr int kUiScaleMax = 150;
    static constexpr int kUiScaleStep = 10;
    // A percent from a script to the nearest step in range.
    static int CleanUiScalePercent(int percent);
    // A stored percent is used only when it is one of the page's steps; anything else is 100.
    static int StoredUiScalePercent(int stored);
    // The palette for readers who cannot tell red from green: shortfalls orange, "good" blue. Stored.
    void SetSafePalette(bool on);

    // Mixer decibels of a slider volume: 20 log10(volume), so 1 is 0 dB and 0.1 is -20 dB; 0 (and
    // anything at or below 0.0001) is the mixer's silence, -80 dB, not minus infinity.
    static float VolumeToDecibels(float volume);

    engine::Audio* audioMixer = nullptr;
    std::vector<engine::Slider*> slider_volumeBGM;
    std::vector<engine::Slider*> slider_volumeSoundFx;
    std::vector<engine::Dropdown*> dropdown_language;
    std::vector<engine::Label*> text_uiScale;
    int uiScale = 100;
    std::vector<engine::Toggle*> toggle_safePalette;
    bool safePalette = false;

  private:
    void LanguageChangeApply();
    void ApplyUiScale();
};

}  // namespace gunworks
