#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/core/AppEvent.h"
#include "engine/core/Geometry.h"
#include "engine/routines/Routine.h"

namespace engine {
class Audio;
class Clock;
class EventSystem;
class InputState;
class Node;
class Scene;
class Scheduler;
class Label;
class Slider;
class Toggle;
class Dropdown;
class TextInput;
class ScrollView;
class Typewriter;
class Button;
}  // namespace engine

namespace gunworks::demo {

// The screen the program shows until the game's own screens exist: the demo layout's widgets wired
// to a small manager, a loading routine, a little board of cells behind the interface (for touches
// on the map), all registered with the console under "Demo." so scripts can drive and check it.
class DemoScreen {
  public:
    static constexpr int kBoardSize = 8;
    static constexpr float kCellSize =
        80.0f;  // world units per cell; one world unit is one canvas pixel at zoom 1

    struct Services {
        engine::Scene& scene;
        engine::Console& console;
        engine::Audio& audio;
        engine::Scheduler& scheduler;
        engine::EventSystem& events;
        const engine::InputState& input;
        const engine::Clock& clock;
        std::filesystem::path dataDir;
    };

    explicit DemoScreen(Services services);
    ~DemoScreen();
    DemoScreen(const DemoScreen&) = delete;
    DemoScreen& operator=(const DemoScreen&) = delete;

    // Finds the widgets of assets/layout/demo.xml by name (throws naming a missing one), wires them,
    // registers with the console and starts the loading routine.
    void Bind();
    // Per-frame step.
    void Step(float dt);

    // Script hooks.
    double GameSeconds() const { return gameTime; }
    std::optional<engine::Vec2> PlaceCameraOnCell(int x, int y, std::string& error);
    std::optional<std::pair<int, int>> FindFreeCell(int kind) const;
    void OnAppEvent(engine::AppEvent e);

    // Operations.
    void SetSpeed(float speed);
    void AddRow(const std::string& text);
    void ClearRows();
    bool Save();
    int32_t Volume() const;
    void SetVolume(int32_t v);

    // Fields, as the console shows them.
    bool loading = true;
    std::string loadingText;
    int32_t seed = 0;  // from the clock, as the game takes its map seed
    int32_t playCount = 0;
    float volume = 0.0f;
    bool soundOn = false;
    int32_t sizeIndex = 0;
    std::string companyName;
    float gameSpeed = 0.0f;
    float gameTime = 0.0f;
    float playTime = 0.0f;
    int32_t backPresses = 0;
    int32_t lastCellX = -1, lastCellY = -1;
    int32_t builtCount = 0;
    float zoom = 1.0f;
    engine::Vec2 camera{};
    std::array<std::array<int32_t, kBoardSize>, kBoardSize> tiles{};  // [x][y]: tile kind 0..4
    std::vector<std::vector<int32_t>> buildingMap;                    // [x][y]: 1 where something stands
    std::vector<std::string> rowTexts;
    std::vector<engine::Node*> rows;
    int32_t focusEvents = 0;

    // Widget fields.
    engine::Node* title = nullptr;
    engine::Button* playButton = nullptr;
    engine::Slider* volumeSlider = nullptr;
    engine::Toggle* soundToggle = nullptr;
    engine::Dropdown* sizeDropdown = nullptr;
    engine::TextInput* nameInput = nullptr;
    engine::ScrollView* list = nullptr;
    engine::Typewriter* story = nullptr;
    engine::Node* map = nullptr;

  private:
    engine::Routine Loading();
    void TouchMap(engine::Vec2 screen);
    engine::Vec2 CellCentre(int x, int y) const;

    Services s_;
    bool backWasHeld_ = false;
    float lastPinch_ = 0.0f;
};

}  // namespace gunworks::demo
