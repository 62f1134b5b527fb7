#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Console;
class Scene;
class Node;
class Button;
class Slider;
class Toggle;
class Dropdown;
class TextInput;
class ScrollView;
class Typewriter;
class Label;
}  // namespace engine

namespace gunworks::gallery {

// The widget gallery (assets/layout/gallery.xml, `--gallery`): every widget wired to a field, so a
// script can drive the screen as a player would and check what each widget did, under "Gallery.".
class GalleryScreen {
  public:
    GalleryScreen(engine::Scene& scene, engine::Console& console);
    ~GalleryScreen();
    GalleryScreen(const GalleryScreen&) = delete;
    GalleryScreen& operator=(const GalleryScreen&) = delete;

    // Finds the widgets by name (throws naming a missing one), wires them, registers with the console
    // and starts the typewriter.
    void Bind();

    // Fields, as the console shows them.
    int32_t buildClicks = 0;
    int32_t researchClicks = 0;
    int32_t lockedClicks = 0;  // stays 0: the button is not interactable
    int32_t lastRowClicks = 0;
    float volume = 0.0f;
    bool soundOn = false;
    int32_t mapSize = 0;
    std::string companyName;
    bool storyDone = false;
    int32_t storyCharacters = 0;

    engine::Button* buildButton = nullptr;
    engine::Slider* volumeSlider = nullptr;
    engine::Label* volumeText = nullptr;
    engine::Toggle* soundToggle = nullptr;
    engine::Dropdown* mapDropdown = nullptr;
    engine::TextInput* nameInput = nullptr;
    engine::ScrollView* list = nullptr;
    engine::Typewriter* story = nullptr;

    // How far the list is scrolled: 0 at the top, 1 at the bottom.
    float ListPosition() const;

  private:
    engine::Scene& scene_;
    engine::Console& console_;
};

}  // namespace gunworks::gallery
