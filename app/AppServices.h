#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/core/Clock.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/world/Camera.h"
#include "engine/world/World.h"
#include "game/lifecycle/Game.h"

namespace gunworks {

class Game;
namespace demo {
class DemoScreen;
}
namespace gallery {
class GalleryScreen;
}

// Which screen the program shows: the game, the engine's demo screen (--demo) or the widget
// gallery (--gallery).
enum class AppScreen { Game, Demo, Gallery };
AppScreen ChosenScreen(const Options& options);

// The engine services both programs, the window and the headless one, build alike, and the screen
// they show. The host owns what is its own (the clock, the sound back end, where input comes from,
// drawing and pacing) and hands the clock and the back end in; both must outlive this.
class AppServices {
  public:
    AppServices(engine::Clock& clock, engine::AudioBackend& backend, const std::filesystem::path& dataDir);
    // Closes the screen first.
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The frame's input comes from `collectInput` and goes to the event system; `beforeWidgets`
    // (may be empty) runs each frame just before the widgets step.
    void WireFrameLoop(std::function<void()> collectInput, std::function<void(float)> beforeWidgets = {});

    // Makes the game object (not booted yet); the screen is the game from then on. Its quit request
    // sets quitRequested.
    void MakeGame(const std::string& language, const std::filesystem::path& assetDir = GUNWORKS_ASSET_DIR);

    // Shows the screen: boots the game made by MakeGame, or loads and binds the demo or gallery layout.
    // Fills the hooks of `host` the screen answers (game seconds, app events, the map's cells); the
    // host's own hooks (frames, touches, cues, screenshots) are left to it.
    void StartScreen(AppScreen screen, engine::ScenarioHost& host);

    // The screen's routines and console entries go before the scheduler and console they live in.
    // Safe to call more than once.
    void CloseScreen();

    // The safe area the game is given: the whole canvas, less `insets` at the top and bottom when given.
    void UseSafeArea(const std::optional<SafeAreaInsets>& insets);

    // The world and camera to draw under the interface: the game's map; none for the engine's screens.
    engine::World* ShownWorld() { return game ? &world : nullptr; }
    engine::Camera* ShownCamera() { return game ? &camera : nullptr; }

  private:
    // The host's own clock; the host names it as its own kind.
    engine::Clock& clock_;

  public:
    engine::Scheduler scheduler;
    engine::Scene scene;
    engine::FrameLoop loop;
    engine::Console console;
    engine::InputState input;
    engine::EventSystem events;
    engine::Audio audio;
    engine::World world;
    engine::Camera camera;
    engine::SettingsStore settings;
    std::filesystem::path dataDir;
    // The screen's safe area as the host knows it (a window's whole area, or --safe-area); empty: the
    // whole screen.
    std::function<ScreenArea()> safeArea;
    bool quitRequested = false;

    std::unique_ptr<demo::DemoScreen> demo;
    std::unique_ptr<gallery::GalleryScreen> gallery;
    // Declared last: it goes first, before the services it borrows.
    std::unique_ptr<Game> game;
};

// The folder --data-dir names, else the platform's data folder; created when missing.
std::optional<std::filesystem::path> ResolveDataDir(const Options& options, std::string& error);

}  // namespace gunworks
