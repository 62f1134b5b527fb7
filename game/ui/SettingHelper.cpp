#include "game/ui/SettingHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/text/ColorCues.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "engine/world/Camera.h"
#include "game/buildings/BuildHelper.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/help/HelpBubbleHelper.h"
#include "game/events/EventManager.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/rivals/RivalHelper.h"
#include "game/saves/AutosaveHelper.h"
#include "game/stats/StatsHelper.h"
#include "game/ui/NoticeHistory.h"

namespace gunworks {

namespace {
constexpr const char* kVolumeBGM = "volumeBGM";
constexpr const char* kVolumeSoundFx = "volumeSoundFx";
constexpr const char* kLanguage = "language";
constexpr const char* kUiScale = "uiScale";
constexpr const char* kSafePalette = "safePalette";
// The settings page of each menu: 0 the in-game menu, 1 the main menu.
// The drop-downs offer 0 Korean and 1 English; any other stored number reads as English.
// Shortfall marks drawn on the screen now: one for each red run of every shown label.
int ShownShortfallMarks(const engine::Node& n) {
    if (!n.ActiveSelf()) return 0;
    int marks = 0;
    if (const auto* label = n.Get<engine::Label>())
        for (const engine::GlyphRun& run : label->Layout().runs)
            for (size_t at = run.text.find(engine::ColorCues::kMark); at != std::string::npos;
                 at = run.text.find(engine::ColorCues::kMark, at + 1))
                ++marks;
    for (const auto& c : n.Children()) marks += ShownShortfallMarks(*c);
    return marks;
}
int LanguageOption(int language) {
    return language == 0 ? 0 : 1;
}
// A volume from outside the sliders (a script, the console) is kept to their range, 0 to 1, so
// what is stored is always a slider position; not a number is full volume, the first run's.
float CleanVolume(float volume) {
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}
constexpr const char* kSettingsPages[] = {"/InGameCanvas/Menu/OptionPanel", "/MainMenuCanvas/OptionPanel"};
}  // namespace

void SettingHelper::Awake() {
    audioMixer = &platform().audio;
    audioMixer->ExposeParameter(kMixerVolumeBGM, engine::VolumeGroup::Music);
    audioMixer->ExposeParameter(kMixerVolumeSoundFx, engine::VolumeGroup::Effects);
}

float SettingHelper::VolumeToDecibels(float volume) {
    return engine::LinearToDecibels(volume);
}

void SettingHelper::Bind(engine::Binder& b) {
    slider_volumeBGM.clear();
    slider_volumeSoundFx.clear();
    dropdown_language.clear();
    text_uiScale.clear();
    toggle_safePalette.clear();
    for (const char* page : kSettingsPages) {
        std::string p = page;
        auto& music = b.Need<engine::Slider>(p + "/MusicSlider");
        auto& effects = b.Need<engine::Slider>(p + "/EffectsSlider");
        auto& language = b.Need<engine::Dropdown>(p + "/LanguageDropdown");
        music.onValueChanged.AddListener([this](float v) { SetVolumeBGM(v); });
        effects.onValueChanged.AddListener([this](float v) { SetVolumeSoundFX(v); });
        language.onValueChanged.AddListener([this](int v) { SetLanguage(v); });
        slider_volumeBGM.push_back(&music);
        slider_volumeSoundFx.push_back(&effects);
        dropdown_language.push_back(&language);
        text_uiScale.push_back(&b.Need<engine::Label>(p + "/UiScaleRow/UiScaleValue"));
        b.Wire(p + "/UiScaleRow/UiScaleDownButton", [this] { UiScaleStep(-1); });
        b.Wire(p + "/UiScaleRow/UiScaleUpButton", [this] { UiScaleStep(1); });
        auto& palette = b.Need<engine::Toggle>(p + "/SafePaletteToggle");
        palette.onValueChanged.AddListener([this](bool on) { SetSafePalette(on); });
        toggle_safePalette.push_back(&palette);
    }
    b.Console()
        .Field("slider_volumeBGM", slider_volumeBGM)
        .Field("slider_volumeSoundFx", slider_volumeSoundFx)
        .Field("dropdown_language", dropdown_language)
        .Field("text_uiScale", text_uiScale)
        .ReadOnly("uiScale", [this] { return uiScale; })
        .Field("toggle_safePalette", toggle_safePalette)
        .ReadOnly("safePalette", [this] { return safePalette; })
        .ReadOnly("uiScaleShown", [] { return platform().scene.UiScale(); })
        .ReadOnly("shortfallMarksShown", [] { return ShownShortfallMarks(platform().scene.Root()); })
        .ReadOnly("canvasSize.x", [] { return platform().scene.CanvasSize().x; })
        .ReadOnly("canvasSize.y", [] { return platform().scene.CanvasSize().y; })
        .ReadOnly("audioMixer.volumeBGM",
                  [this] { return audioMixer->GetFloat(kMixerVolumeBGM).value_or(0.0f); })
        .ReadOnly("audioMixer.volumeSoundFx",
                  [this] { return audioMixer->GetFloat(kMixerVolumeSoundFx).value_or(0.0f); })
        .Operation("Setting_Init", [this] { Setting_Init(); })
        .Operation("SetVolumeBGM", [this](float v) { SetVolumeBGM(v); })
        .Operation("SetVolumeSoundFX", [this](float v) { SetVolumeSoundFX(v); })
        .Operation("SetLanguage", [this](int v) { SetLanguage(v); })
        .Operation("SetUiScale", [this](int v) { SetUiScale(v); })
        .Operation("UiScale_Init", [this] { UiScale_Init(); })
        .Operation("UiScaleStep", [this](int v) { UiScaleStep(v); })
        .Operation("SetSafePalette", [this](bool on) { SetSafePalette(on); });
}

void SettingHelper::UiScale_Init() {
    SetUiScale(StoredUiScalePercent(platform().settings.GetInt(kUiScale, 100)));
}

void SettingHelper::Setting_Init() {
    engine::SettingsStore& store = platform().settings;
    // Writing a control's value runs its handler only when the value changes, so the handlers
    // below store nothing new here.
    for (engine::Slider* s : slider_volumeBGM) s->Set(store.GetFloat(kVolumeBGM, 1.0f), false);
    for (engine::Slider* s : slider_volumeSoundFx) s->Set(store.GetFloat(kVolumeSoundFx, 1.0f), false);
    if (!store.HasKey(kLanguage)) store.SetInt(kLanguage, 1);
    for (engine::Dropdown* d : dropdown_language) d->Set(LanguageOption(store.GetInt(kLanguage, 1)), false);
    UiScale_Init();
    // Anything but a stored 1 is the ordinary palette.
    SetSafePalette(store.GetInt(kSafePalette, 0) == 1);
    if (!slider_volumeBGM.empty()) SetVolumeBGM(slider_volumeBGM.front()->Value());
    if (!slider_volumeSoundFx.empty()) SetVolumeSoundFX(slider_volumeSoundFx.front()->Value());
}

void SettingHelper::SetVolumeBGM(float volume) {
    volume = CleanVolume(volume);
    audioMixer->SetFloat(kMixerVolumeBGM, VolumeToDecibels(volume));
    platform().settings.SetFloat(kVolumeBGM, volume);
    const float stored = platform().settings.GetFloat(kVolumeBGM, 1.0f);
    for (engine::Slider* s : slider_volumeBGM) s->Set(stored);
}

void SettingHelper::SetVolumeSoundFX(float volume) {
    volume = CleanVolume(volume);
    audioMixer->SetFloat(kMixerVolumeSoundFx, VolumeToDecibels(volume));
    platform().settings.SetFloat(kVolumeSoundFx, volume);
    const float stored = platform().settings.GetFloat(kVolumeSoundFx, 1.0f);
    for (engine::Slider* s : slider_volumeSoundFx) s->Set(stored);
}

int SettingHelper::CleanUiScalePercent(int percent) {
    const int clamped = std::clamp(percent, kUiScaleMin, kUiScaleMax);
    const int steps = (clamped - kUiScaleMin + kUiScaleStep / 2) / kUiScaleStep;
    return kUiScaleMin + steps * kUiScaleStep;
}

// The whole interface is laid out again on the smaller or larger canvas at once; the map keeps
// what it shows, only the camera's screen follows the canvas.
void SettingHelper::SetUiScale(int percent) {
    uiScale = CleanUiScalePercent(percent);
    platform().settings.SetInt(kUiScale, uiScale);
    ApplyUiScale();
    const std::string shown = std::to_string(uiScale) + "%";
    for (engine::Label* l : text_uiScale) l->SetText(shown);
}

int SettingHelper::StoredUiScalePercent(int stored) {
    return stored == CleanUiScalePercent(stored) ? stored : 100;
}

void SettingHelper::SetSafePalette(bool on) {
    safePalette = on;
    platform().settings.SetInt(kSafePalette, on ? 1 : 0);
    engine::ColorCues::SetSafePalette(on);
    for (engine::Toggle* t : toggle_safePalette) t->Set(on, false);
}

void SettingHelper::ApplyUiScale() {
    engine::Scene& scene = platform().scene;
    const float scale = engine::Scene::CleanUiScale(static_cast<float>(uiScale) / 100.0f);
    if (std::abs(scale - scene.UiScale()) < 1e-4f) return;
    scene.SetUiScale(scale);
    platform().camera.screenSize = scene.CanvasSize();
}

void SettingHelper::UiScaleStep(int direction) {
    SetUiScale(uiScale + (direction > 0 ? kUiScaleStep : direction < 0 ? -kUiScaleStep : 0));
}

void SettingHelper::SetLanguage(int languageIndex) {
    platform().settings.SetInt(kLanguage, languageIndex);
    LanguageChangeApply();
    const int stored = LanguageOption(platform().settings.GetInt(kLanguage, 1));
    for (engine::Dropdown* d : dropdown_language) d->Set(stored);
}

// The text is read again and every screen that shows text writes it anew, in a fixed order.
void SettingHelper::LanguageChangeApply() {
    TextHelper::Instance().Text_Init();
    BuildHelper::Instance().BuildingResourceUISet();
    ResearchHelper::Instance().ResearchUISet();
    ResearchHelper::Instance().GunResearchUISet();
    MakingHelper::Instance().DropDownTextRefresh();
    NewGameSetting::Instance().Text_Init();
    MakingHelper::Instance().Text_Init_Sub2();
    MakingHelper::Instance().GetGunInfo();
    // The goods detail is clicked again for the goods it shows; with none shown it stays closed.
    GoodsManager& goods = GoodsManager::Instance();
    goods.GoodsButton_Click(goods.SelectedGoodsNode());
    RivalHelper::Instance().RivalTextRefresh();
    MarketManager::Instance().MarketTextRefresh();
    MakingUIHelper::Instance().Show_RemainOrder();
    MakingUIHelper::Instance().Show_AffordablePrice();
    JournalHelper::Instance().LanguageSet_UI(false);
    EventManager::Instance().EventPanel_LanguageRefresh();
    PolicyManager::Instance().PolicyAllTextRefresh();
    // A dialogue on screen shows its line in the new language.
    Talker::Instance().DialogueTextRefresh();
    // An open help bubble speaks the new language at once.
    HelpBubbleHelper::Instance().Refresh();
    // The autosave lines carry the date and the in-play mark in the language shown.
    AutosaveHelper& autosaves = AutosaveHelper::Instance();
    if (autosaves.panel && autosaves.panel->ActiveInHierarchy()) autosaves.Refresh();
    NoticeHistory::Instance().LanguageRefresh();
    StatsHelper::Instance().LanguageRefresh();
}

}  // namespace gunworks
