/*
 * Connects a page of widgets to plain counters and value copies that can be read through the
 * console. Bind does nearly all the work: it looks the widgets up, copies their starting values,
 * attaches listeners that keep the fields current, starts the story and registers the names. The
 * scene and console are held by reference and must outlive the screen, whose destructor still
 * calls the console.
 */
#include "app/gallery/GalleryScreen.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace gunworks::gallery {

GalleryScreen::GalleryScreen(engine::Scene& scene, engine::Console& console)
    : scene_(scene), console_(console) {}

GalleryScreen::~GalleryScreen() {
    // The registered callbacks hold a pointer to this object, so the names must go when it does.
    console_.Unregister("Gallery");
}

float GalleryScreen::ListPosition() const {
    // Before Bind there is no list, and the answer is 0, the same as for the top.
    return list ? list->VerticalPosition() : 0.0f;
}

void GalleryScreen::Bind() {
    engine::Binder widgets(scene_, console_, nullptr, "Gallery");
    buildButton = &widgets.Need<engine::Button>("/Gallery/Buttons/Build");
    auto& research = widgets.Need<engine::Button>("/Gallery/Buttons/Research");
    auto& locked = widgets.Need<engine::Button>("/Gallery/Buttons/Locked");
    // These three buttons stay local because only their click counts are of interest later.
    auto& lastRow = widgets.Need<engine::Button>("/Gallery/List/Content/Row9");
    volumeSlider = &widgets.Need<engine::Slider>("/Gallery/Volume");
    volumeText = &widgets.Need<engine::Label>("/Gallery/VolumeRow/Value");
    soundToggle = &widgets.Need<engine::Toggle>("/Gallery/Sound");
    mapDropdown = &widgets.Need<engine::Dropdown>("/Gallery/MapSize");
    nameInput = &widgets.Need<engine::TextInput>("/Gallery/Name");
    list = &widgets.Need<engine::ScrollView>("/Gallery/List");
    story = &widgets.Need<engine::Typewriter>("/Gallery/StoryBox/Story");

    buildButton->onClick.AddListener([this] { ++buildClicks; });
    research.onClick.AddListener([this] { ++researchClicks; });
    locked.onClick.AddListener([this] { ++lockedClicks; });
    lastRow.onClick.AddListener([this] { ++lastRowClicks; });

    volume = volumeSlider->Value();
    volumeSlider->onValueChanged.AddListener([this](float v) {
        volume = v;
        // The label shows a whole number while the field keeps the exact value: 6.5 is shown as 7.
        volumeText->SetText(fmt::format("{}", static_cast<int>(std::lround(v))));
    });
    // Writes the starting value by hand, since the listener above runs only on a change.
    volumeText->SetText(fmt::format("{}", static_cast<int>(std::lround(volume))));
    soundOn = soundToggle->IsOn();
    soundToggle->onValueChanged.AddListener([this](bool on) { soundOn = on; });
    mapSize = mapDropdown->Value();
    mapDropdown->onValueChanged.AddListener([this](int i) { mapSize = i; });
    nameInput->onEndEdit.AddListener([this](const std::string& text) { companyName = text; });

    // Both listeners are attached before Play, so nothing the story reports from its start is
    // missed.
    story->onCharacterPrinted.AddListener([this](char32_t) { ++storyCharacters; });
    story->onPrintCompleted.AddListener([this] { storyDone = true; });
    // Types out the text the layout already gave the label. Without a label, nothing is started
    // here.
    if (auto* label = story->node().Get<engine::Label>()) story->Play(label->Text());

    // The fields are members of this object, but the scroll position lives in the list, so
    // listPosition goes through a getter and a setter.
    widgets.Console()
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
