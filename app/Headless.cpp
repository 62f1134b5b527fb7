#include "app/Headless.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/Screenshot.h"
#include "app/demo/DemoScreen.h"
#include "app/gallery/GalleryScreen.h"
#include "engine/console/Scenario.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/sdl/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/widgets/Widget.h"
#include "game/lifecycle/Game.h"
#include "game/ui/CameraHelper.h"

namespace gunworks {

namespace fs = std::filesystem;

namespace {
const fs::path kAssets = GUNWORKS_ASSET_DIR;
}

HeadlessApp::HeadlessApp(const Options& options, const fs::path& dir)
    : clock(kFrameSeconds, options.seed),
      loop(clock, scheduler, scene),
      events(scene),
      sound(false),
      audio(sound),
      widgets(&events),
      settings(dir / "settings.json"),
      dataDir(dir),
      fonts(engine::sdl::InstallFontMetrics()),
      demoMode_(options.demo),
      galleryMode_(options.gallery) {
    host.console = &console;
    host.scene = &scene;
    host.widgets = &widgets;
    host.dataDir = dataDir;
    host.frameSeconds = kFrameSeconds;
    host.runFrame = [this] { loop.RunFrame(); };
    host.setTouches = [this](const std::vector<engine::ScriptTouch>& t) { pendingTouches_ = t; };
    host.setBackKey = [this](bool held) { input.SetBackHeld(held); };
    host.takeCues = [this] { return TakeCues(); };
    host.screenshot = [this](const fs::path& file) {
        return RenderScreenshot(scene, file, fonts, game ? &world : nullptr, game ? &camera : nullptr);
    };

    loop.SetInputCollector([this] { CollectInput(); });
    loop.SetInputDispatcher([this] { events.Process(input); });
    loop.AddUpdatable([this](float dt) {
        sound.Advance(dt);
        engine::UpdateWidgets(scene.Root(), dt);
    });
    if (!demoMode_ && !galleryMode_)
        game = std::make_unique<Game>(Platform{scene, world, camera, input, events, scheduler, clock, audio,
                                               settings, dataDir, console, loop,
                                               [this] { quitRequested = true; }, "English"});
}

std::vector<engine::PlayedCue> HeadlessApp::TakeCues() {
    std::vector<engine::PlayedCue> cues;
    for (const engine::AudioEvent& e : sound.SinceCheck())
        if (e.kind == engine::AudioEvent::Kind::Play) cues.push_back({e.cue, e.volume});
    sound.Check();
    return cues;
}

HeadlessApp::~HeadlessApp() {
    // The screen's routines and console entries go before the scheduler and console they live in.
    game.reset();
    demo_.reset();
    gallery_.reset();
    scheduler.StopAll();
}

void HeadlessApp::Start() {
    if (game) {
        game->Boot();
        host.gameSeconds = [this] { return console.Get("Main.gameSeconds").AsFloat(); };
        host.appEvent = [this](engine::AppEvent e) { game->OnAppEvent(e); };
        InstallMapScenarioHooks(host);
        return;
    }
    if (galleryMode_) {
        engine::LayoutLoader(scene).LoadFile(kAssets / "layout" / "gallery.xml");
        gallery_ = std::make_unique<gallery::GalleryScreen>(scene, console);
        gallery_->Bind();
        return;
    }
    // The recording back end plays nothing, so no clip needs loading: a play is recorded by its cue.
    engine::LayoutLoader(scene).LoadFile(kAssets / "layout" / "demo.xml");
    demo_ = std::make_unique<demo::DemoScreen>(
        demo::DemoScreen::Services{scene, console, audio, scheduler, events, input, clock, dataDir});
    demo_->Bind();
    loop.AddUpdatable([this](float dt) { demo_->Step(dt); });
    host.gameSeconds = [this] { return demo_->GameSeconds(); };
    host.placeCameraOnCell = [this](int x, int y, std::string& error) {
        return demo_->PlaceCameraOnCell(x, y, error);
    };
    host.findFreeCell = [this](int kind) { return demo_->FindFreeCell(kind); };
    host.appEvent = [this](engine::AppEvent e) { demo_->OnAppEvent(e); };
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
}

std::optional<fs::path> ResolveDataDir(const Options& options, std::string& error) {
    fs::path dir = options.dataDir.empty() ? engine::DataFolder::DefaultPath() : fs::path(options.dataDir);
    if (dir.empty()) {
        error = "no data folder: give --data-dir DIR (neither XDG_DATA_HOME nor HOME is set)";
        return std::nullopt;
    }
    auto folder = engine::DataFolder::Open(dir, &error);
    if (!folder) return std::nullopt;
    return folder->Root();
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
