#include "app/gallery/GalleryScreen.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace gunworks::gallery {

namespace {

template <class W>
W& Need(engine::Scene& scene, const char* path) {
    engine::Node* n = scene.Find(path);
    W* w = n ? n->Get<W>() : nullptr;
    if (!w) throw std::runtime_error(fmt::format("gallery layout: no {} at {}", typeid(W).name(), path));
    return *w;
}

}  // namespace

GalleryScreen::GalleryScreen(engine::Scene& scene, engine::Console& console)
    : scene_(scene), console_(console) {}

GalleryScreen::~GalleryScreen() {
    console_.Unregister("Gallery");
}

float GalleryScreen::ListPosition() const {
    return list ? list->VerticalPosition() : 0.0f;
}

void GalleryScreen::Bind() {
    engine::Scene& scene = scene_;
    buildButton = &Need<engine::Button>(scene, "/Gallery/Buttons/Build");
    auto& research = Need<engine::Button>(scene, "/Gallery/Buttons/Research");
    auto& locked = Need<engine::Button>(scene, "/Gallery/Buttons/Locked");
    auto& lastRow = Need<engine::Button>(scene, "/Gallery/List/Content/Row9");
    volumeSlider = &Need<engine::Slider>(scene, "/Gallery/Volume");
    volumeText = &Need<engine::Label>(scene, "/Gallery/VolumeRow/Value");
    soundToggle = &Need<engine::Toggle>(scene, "/Gallery/Sound");
    mapDropdown = &Need<engine::Dropdown>(scene, "/Gallery/MapSize");
    nameInput = &Need<engine::TextInput>(scene, "/Gallery/Name");
    list = &Need<engine::ScrollView>(scene, "/Gallery/List");
    story = &Need<engine::Typewriter>(scene, "/Gallery/StoryBox/Story");

    buildButton->onClick.AddListener([this] { ++buildClicks; });
    research.onClick.AddListener([this] { ++researchClicks; });
    locked.onClick.AddListener([this] { ++lockedClicks; });
    lastRow.onClick.AddListener([this] { ++lastRowClicks; });

    volume = volumeSlider->Value();
    volumeSlider->onValueChanged.AddListener([this](float v) {
        volume = v;
        volumeText->SetText(fmt::format("{}", static_cast<int>(std::lround(v))));
    });
    volumeText->SetText(fmt::format("{}", static_cast<int>(std::lround(volume))));
    soundOn = soundToggle->IsOn();
    soundToggle->onValueChanged.AddListener([this](bool on) { soundOn = on; });
    mapSize = mapDropdown->Value();
    mapDropdown->onValueChanged.AddListener([this](int i) { mapSize = i; });
    nameInput->onEndEdit.AddListener([this](const std::string& text) { companyName = text; });

    story->onCharacterPrinted.AddListener([this](char32_t) { ++storyCharacters; });
    story->onPrintCompleted.AddListener([this] { storyDone = true; });
    if (auto* label = story->node().Get<engine::Label>()) story->Play(label->Text());

    console_.Class("Gallery")
        .Field("buildClicks", buildClicks)
        .Field("researchClicks", researchClicks)
        .Field("lockedClicks", lockedClicks)
        .Field("lastRowClicks", lastRowClicks)
        .Field("volume", volume)
        .Field("soundOn", soundOn)
        .Field("mapSize", mapSize)
        .Field("companyName", companyName)
        .Field("storyDone", storyDone)
        .Field("storyCharacters", storyCharacters)
        .Field("buildButton", buildButton)
        .Field("volumeSlider", volumeSlider)
        .Field("volumeText", volumeText)
        .Field("soundToggle", soundToggle)
        .Field("mapDropdown", mapDropdown)
        .Field("nameInput", nameInput)
        .Field("list", list)
        .Field("story", story)
        .Property(
            "listPosition", [this] { return ListPosition(); },
            [this](float t) { list->SetVerticalPosition(t); })
        .Operation("ScrollToTop", [this] { list->ScrollToTop(); });
}

}  // namespace gunworks::gallery
