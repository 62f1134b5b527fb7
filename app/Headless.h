#pragma once
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/console/SceneWidgets.h"
#include "engine/core/Clock.h"

namespace engine::sdl {
class FontLibrary;
}

namespace gunworks {

// What the headless program has of its own, made before the services that borrow it.
struct HeadlessDevices {
    HeadlessDevices(float frameSeconds, std::optional<int64_t> seed)
        : clock(frameSeconds, seed), sound(false) {}
    engine::FixedStepClock clock;
    engine::HeadlessAudio sound;
};

// The program with no window: a fixed 1/60 s frame, the clock fixed by --seed, sound recorded instead
// of played, and a script's touches fed in as the frame's input. The same frame loop as the window.
// It runs the game, or with --demo the engine's demo screen, or with --gallery the widget gallery.
class HeadlessApp : public HeadlessDevices, public AppServices {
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
    // The back key goes down or up at the start of the next frame, as a window's key event would
    // arrive; presses and releases queue in order, so a press and release between two frames is a
    // press that frame sees.
    void SetBackKey(bool held) { pendingBack_.push_back(held); }
    // The cues played since the previous call.
    std::vector<engine::PlayedCue> TakeCues();

    engine::SceneWidgets widgets;
    // What a script drives; the screen fills its hooks in Start.
    engine::ScenarioHost host;
    // The real font: labels lay out as the window shows them, and screenshots draw with it.
    std::shared_ptr<const engine::sdl::FontLibrary> fonts;

  private:
    void CollectInput();
    std::vector<engine::ScriptTouch> pendingTouches_;
    std::vector<bool> pendingBack_;
    AppScreen screen_;
};

// `gunworks --headless ...`: plays --script, runs --frames, writes --screenshot. Returns the exit code:
// 0 done, 1 a failed expectation or a fault in the run, 2 a bad command-line value (an unreadable script).
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace gunworks
