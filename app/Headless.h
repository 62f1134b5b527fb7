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

namespace engine::sdl {
class FontLibrary;
}

namespace gunworks {

namespace demo {
class DemoScreen;
}
namespace gallery {
class GalleryScreen;
}

// The program with no window: a fixed 1/60 s frame, the clock fixed by --seed, sound recorded instead
// of played, and a script's touches fed in as the frame's input. The same frame loop as the window.
class HeadlessApp {
  public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    HeadlessApp(const Options& options, const std::filesystem::path& dataDir);
    ~HeadlessApp();

    // Loads the layouts and binds the screen (the first frame has not run yet).
    void Start();
    void RunFrame() { loop.RunFrame(); }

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
    // What a script drives; the screen fills its hooks in Start.
    engine::ScenarioHost host;
    std::filesystem::path dataDir;
    // The real font: labels lay out as the window shows them, and screenshots draw with it.
    std::shared_ptr<const engine::sdl::FontLibrary> fonts;

  private:
    void CollectInput();
    std::vector<engine::ScriptTouch> pendingTouches_;
    std::unique_ptr<demo::DemoScreen> demo_;
    bool showGallery_ = false;
    std::unique_ptr<gallery::GalleryScreen> gallery_;
};

// The folder --data-dir names, else the platform's data folder; created when missing.
std::optional<std::filesystem::path> ResolveDataDir(const Options& options, std::string& error);

// `gunworks --headless ...`: plays --script, runs --frames, writes --screenshot. Returns the exit code:
// 0 done, 1 a failed expectation or a fault in the run, 2 a bad command-line value (an unreadable script).
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace gunworks
