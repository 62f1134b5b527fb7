/*
 * Sets up the services that the windowed and headless hosts share, then puts one of three screens
 * on top of them. A host constructs the object, wires the frame loop, calls MakeGame if the game
 * is to be shown, and then StartScreen, which also fills the scenario hooks. The loop callbacks
 * and hooks capture this object by pointer, so it must stay in place for as long as they can be
 * called. Closing destroys the screen before it stops the scheduler's routines.
 */
#include "app/AppServices.h"

#include <algorithm>

#include "app/demo/DemoScreen.h"
#include "app/gallery/GalleryScreen.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/storage/DataFolder.h"
#include "engine/widgets/Widget.h"
#include "game/lifecycle/Game.h"
#include "game/ui/CameraHelper.h"

namespace gunworks {

namespace fs = std::filesystem;

namespace {
const fs::path kAssets = GUNWORKS_ASSET_DIR;
}

AppScreen ChosenScreen(const Options& options) {
    // Gallery wins if both flags are set, though ParseCommandLine already refuses that pair.
    if (options.gallery) return AppScreen::Gallery;
    if (options.demo) return AppScreen::Demo;
    return AppScreen::Game;
}

AppServices::AppServices(engine::Clock& clock, engine::AudioBackend& backend, const fs::path& dir)
    : clock_(clock),
      loop(clock, scheduler, scene),
      events(scene),
      audio(backend),
      settings(dir / "settings.json"),
      dataDir(dir) {}

AppServices::~AppServices() {
    CloseScreen();
}

void AppServices::CloseScreen() {
    // reset on an empty pointer does nothing, so the destructor can repeat a close the host has
    // already made. StopAll comes last and ends whatever routines are still in the scheduler once
    // the screens are gone.
    game.reset();
    demo.reset();
    gallery.reset();
    scheduler.StopAll();
}

void AppServices::WireFrameLoop(std::function<void()> collectInput,
                                std::function<void(float)> beforeWidgets) {
    loop.SetInputCollector(std::move(collectInput));
    loop.SetInputDispatcher([this] { events.Process(input, clock_.Seconds()); });
    loop.AddUpdatable([this, before = std::move(beforeWidgets)](float dt) {
        // Calling an empty std::function throws, so the default argument of WireFrameLoop needs
        // this test.
        if (before) before(dt);
        engine::UpdateWidgets(scene.Root(), dt);
    });
}

void AppServices::MakeGame(const std::string& language, const fs::path& assetDir) {
    game = std::make_unique<Game>(Platform{scene, world, camera, input, events, scheduler, clock_, audio,
                                           settings, dataDir, console, loop, [this] { quitRequested = true; },
                                           language, assetDir, safeArea});
}

void AppServices::UseSafeArea(const std::optional<SafeAreaInsets>& insets) {
    // SDL offers no safe area on desktop systems: there the whole window is safe.
    safeArea = [this, insets] {
        // The canvas size is read at each call while the insets are fixed here, so the area
        // follows a canvas that changes size.
        const engine::Vec2 size = scene.CanvasSize();
        const engine::Rect screen{0.0f, 0.0f, size.x, size.y};
        if (!insets) return ScreenArea{screen, screen};
        const float top = static_cast<float>(insets->top);
        const float bottom = static_cast<float>(insets->bottom);
        // On a canvas 1280 high, insets of 100 and 60 give a rectangle from y 100 with height
        // 1120. Insets that add up to more than the canvas give height 0, not a negative one.
        return ScreenArea{screen, {0.0f, top, size.x, std::max(0.0f, size.y - top - bottom)}};
    };
}

void AppServices::StartScreen(AppScreen screen, engine::ScenarioHost& host) {
    switch (screen) {
        case AppScreen::Game:
            if (!game) throw std::logic_error("the game screen starts once the game is made");
            game->Boot();
            host.gameSeconds = [this] { return console.Get("Main.gameSeconds").AsFloat(); };
            host.appEvent = [this](engine::AppEvent e) { game->OnAppEvent(e); };
            InstallMapScenarioHooks(host);
            return;
        case AppScreen::Gallery:
            engine::LayoutLoader(scene).LoadFile(kAssets / "layout" / "gallery.xml");
            gallery = std::make_unique<gallery::GalleryScreen>(scene, console);
            gallery->Bind();
            return;
        case AppScreen::Demo:
            engine::LayoutLoader(scene).LoadFile(kAssets / "layout" / "demo.xml");
            demo = std::make_unique<demo::DemoScreen>(
                demo::DemoScreen::Services{scene, console, audio, scheduler, events, input, clock_, dataDir});
            demo->Bind();
            // This callback and the hooks below reach the demo through its pointer at each call,
            // so they may run only while the demo is open.
            loop.AddUpdatable([this](float dt) { demo->Step(dt); });
            host.gameSeconds = [this] { return demo->GameSeconds(); };
            host.placeCameraOnCell = [this](int x, int y, std::string& error) {
                return demo->PlaceCameraOnCell(x, y, error);
            };
            host.findFreeCell = [this](int kind) { return demo->FindFreeCell(kind); };
            host.appEvent = [this](engine::AppEvent e) { demo->OnAppEvent(e); };
            return;
    }
}

std::optional<fs::path> ResolveDataDir(const Options& options, std::string& error) {
    fs::path dir = options.dataDir.empty() ? engine::DataFolder::DefaultPath() : fs::path(options.dataDir);
    // An empty path means that neither the option nor the platform named a folder.
    if (dir.empty()) {
        error = "no data folder: give --data-dir DIR (neither XDG_DATA_HOME nor HOME is set)";
        return std::nullopt;
    }
    auto folder = engine::DataFolder::Open(dir, &error);
    if (!folder) return std::nullopt;
    return folder->Root();
}

}  // namespace gunworks
