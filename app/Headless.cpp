/*
 * Runs the program without a window, from a script, a frame count or both. HeadlessApp fills a
 * ScenarioHost with hooks onto its own loop, input, sound and scene; RunHeadless builds the app,
 * starts its screen and lets a ScenarioRunner drive it through those hooks. Touches and back-key
 * changes wait in pending lists until the next frame's CollectInput hands them to the input. Extra
 * frames and the screenshot come after the script, and failures end as a message on `err` and a
 * non-zero exit code.
 */
#include "app/Headless.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/Screenshot.h"
#include "engine/console/Scenario.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Window.h"

namespace gunworks {

namespace fs = std::filesystem;

// Base order matters: HeadlessDevices comes first, so the clock and sound already exist when
// AppServices is handed them.
HeadlessApp::HeadlessApp(const Options& options, const fs::path& dir)
    : HeadlessDevices(kFrameSeconds, options.seed),
      AppServices(clock, sound, dir),
      widgets(&events),
      fonts(engine::sdl::InstallFontMetrics()),
      screen_(ChosenScreen(options)) {
    host.console = &console;
    host.scene = &scene;
    host.widgets = &widgets;
    host.dataDir = dataDir;
    host.frameSeconds = kFrameSeconds;
    host.runFrame = [this] { loop.RunFrame(); };
    // A second call before the next frame replaces the waiting touches, whereas back-key changes
    // are appended.
    host.setTouches = [this](const std::vector<engine::ScriptTouch>& t) { pendingTouches_ = t; };
    host.setBackKey = [this](bool held) { SetBackKey(held); };
    host.takeCues = [this] { return TakeCues(); };
    // World and camera are looked up at each call, so the picture shows what is current then, not
    // at construction.
    host.screenshot = [this](const fs::path& file) {
        return RenderScreenshot(scene, file, fonts, ShownWorld(), ShownCamera());
    };

    WireFrameLoop([this] { CollectInput(); }, [this](float dt) { sound.Advance(dt); });
    // A screen of another shape, as a window of that size would show it.
    if (options.width > 0 && options.height > 0)
        scene.SetCanvasSize(engine::sdl::Window::CanvasFor(options.width, options.height));
    UseSafeArea(options.safeArea);
    // The language is fixed here, where the window asks the system, so a run does not vary with
    // the machine's language.
    if (screen_ == AppScreen::Game) MakeGame("English");
}

std::vector<engine::PlayedCue> HeadlessApp::TakeCues() {
    std::vector<engine::PlayedCue> cues;
    for (const engine::AudioEvent& e : sound.SinceCheck())
        if (e.kind == engine::AudioEvent::Kind::Play) cues.push_back({e.cue, e.volume});
    // Moves the mark only after the loop has read the events; the next call then starts behind
    // them.
    sound.Check();
    return cues;
}

// The screen goes before the font it lays out with.
HeadlessApp::~HeadlessApp() {
    // Members and bases are destroyed after this body, so the fonts, widgets and services are
    // still alive while the screen closes.
    CloseScreen();
}

// The recording back end plays nothing, so the demo and gallery need no clips: a play is recorded by
// its cue.
void HeadlessApp::Start() {
    StartScreen(screen_, host);
}

void HeadlessApp::CollectInput() {
    input.BeginFrame();
    for (const engine::ScriptTouch& t : pendingTouches_) {
        switch (t.phase) {
            case engine::ScriptTouch::Phase::Began:
                input.TouchDown(t.fingerId, t.position);
                break;
            case engine::ScriptTouch::Phase::Moved:
                input.TouchMove(t.fingerId, t.position);
                break;
            case engine::ScriptTouch::Phase::Stationary:
                break;
            case engine::ScriptTouch::Phase::Ended:
                input.TouchUp(t.fingerId, t.position);
                break;
        }
    }
    // A finger that went down or up acts once; one that stays is held without new calls.
    pendingTouches_.clear();
    // Replays each change in order instead of just the last: with true then false queued, the
    // input sees the press although the key ends the frame released.
    for (bool held : pendingBack_) input.SetBackHeld(held);
    pendingBack_.clear();
}

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    std::optional<engine::Scenario> scenario;
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            err << "gunworks: cannot read the script " << options.script << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            scenario = engine::ParseScenario(text.str(), options.script);
        } catch (const engine::ScenarioError& e) {
            err << e.what() << "\n";
            return 1;
        }
    }
    // The script has been read and parsed by now, so a bad one ends the run before any app is
    // built.
    std::string error;
    auto dir = ResolveDataDir(options, error);
    if (!dir) {
        err << "gunworks: " << error << "\n";
        return 2;
    }

    HeadlessApp app(options, *dir);
    app.host.out = &out;
    try {
        app.Start();
        if (scenario) {
            engine::ScenarioRunner runner(app.host);
            engine::ScenarioResult r = runner.Run(*scenario);
            if (r.failed) {
                err << r.message << "\n";
                out << r.passed << " passed, 1 failed\n";
                return 1;
            }
            out << r.passed << " passed, 0 failed\n";
        }
        // With nothing else to do the program still starts up and shows its first frame.
        const int64_t frames = options.frames ? *options.frames : (scenario ? 0 : 1);
        // With no --frames this runs 0 frames after a script and 1 without; --frames 10 after a
        // script runs ten more. A failed script has already returned, so it gets neither these
        // frames nor a screenshot.
        for (int64_t i = 0; i < frames; ++i) app.RunFrame();
        if (!options.screenshot.empty()) {
            std::string why = app.host.screenshot(options.screenshot);
            if (!why.empty()) {
                err << "gunworks: cannot write the screenshot " << options.screenshot << ": " << why << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        err << "gunworks: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace gunworks
