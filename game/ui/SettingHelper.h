#pragma once
#include <vector>

#include "game/lifecycle/Manager.h"

namespace engine {
class Slider;
class Dropdown;
}  // namespace engine

namespace gunworks {

// The player's settings controls: music volume, effects volume and language. The same control
// sits on the main menu's and the in-game menu's settings pages; all copies move together.
class SettingHelper : public Manager<SettingHelper> {
  public:
    // Finds every copy of the controls and wires their handlers.
    void Bind(engine::Binder& b) override;

    // Applies the stored settings to the controls and the mixer.
    void Setting_Init();
    void SetVolumeBGM(float volume);
    void SetVolumeSoundFX(float volume);
    // 0 Korean, otherwise English.
    void SetLanguage(int languageIndex);

    std::vector<engine::Slider*> slider_volumeBGM;
    std::vector<engine::Slider*> slider_volumeSoundFx;
    std::vector<engine::Dropdown*> dropdown_language;

  private:
    void LanguageChangeApply();
};

}  // namespace gunworks
