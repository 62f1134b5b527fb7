#pragma once
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "app/CommandLine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/console/Console.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/console/SceneWidgets.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/world/Camera.h"
#include "engine/world/World.h"

namespace engine::sdl {
class FontLibrary;
}

namespace gunworks {

class Game;
namespace demo {
class DemoScreen;
}
namespace gallery {
class GalleryScreen;
}

// The program with no window: a fixed 1/60 s frame, the clock fixed by --seed, sound recorded instead
// of played, and a script's touches fed in as the frame's input. The same frame loop as the window.
// It runs the game, or with --demo the engine's demo screen, or with --gallery the widget gallery.
class HeadlessApp {
  public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    HeadlessApp(const Options& options, const std::filesystem::path& dataDir);
    ~HeadlessApp();

    // Boots the game (or binds the demo screen); the first frame has not run yet. The game object
    // exists from construction, so settings can be prepared before it starts.
    void Start();
    void RunFrame() { loop.RunFrame(); }
    // The fingers the next frame's input sees (a script's or a test's).
    void SetTouches(std::vector<engine::ScriptTouch> touches) { pendingTouches_ = std::move(touches); }
    // The cues played since the previous call.
    std::vector<engine::PlayedCue> TakeCues();

    engine::FixedStepClock clock;
    engine::Scheduler scheduler;
    engine::Scene scene;
    engine::FrameLoop loop;
    engine::Console console;
    engine::InputState input;
    engine::EventSystem events;
    engine::HeadlessAudio sound;
    engine::Audio audio;
    engine::SceneWidgets widgets;
    engine::World world;
    engine::Camera camera;
    engine::SettingsStore settings;
    bool quitRequested = false;
    // What a script drives; the screen fills its hooks in Start.
    engine::ScenarioHost host;
    std::filesystem::path dataDir;
    // The real font: labels lay out as the window shows them, and screenshots draw with it.
    std::shared_ptr<const engine::sdl::FontLibrary> fonts;

  private:
    void CollectInput();
    std::vector<engine::ScriptTouch> pendingTouches_;
    bool demoMode_ = false;
    std::unique_ptr<demo::DemoScreen> demo_;
    bool galleryMode_ = false;
    std::unique_ptr<gallery::GalleryScreen> gallery_;

  public:
    // Declared last: it goes first, before the services it borrows.
    std::unique_ptr<Game> game;
};

// The folder --data-dir names, else the platform's data folder; created when missing.
std::optional<std::filesystem::path> ResolveDataDir(const Options& options, std::string& error);

// `gunworks --headless ...`: plays --script, runs --frames, writes --screenshot. Returns the exit code:
// 0 done, 1 a failed expectation or a fault in the run, 2 a bad command-line value (an unreadable script).
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace gunworks
