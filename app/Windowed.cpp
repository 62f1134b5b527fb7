#include "app/Windowed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AppServices.h"
#include "app/Screenshot.h"
#include "engine/audio/ClipTable.h"
#include "engine/core/AppEvent.h"
#include "engine/core/Clock.h"
#include "engine/sdl/MixerAudio.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Window.h"
#include "engine/widgets/Widgets.h"
#include "game/data/TextHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"

namespace gunworks {

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = GUNWORKS_ASSET_DIR;

using Steady = std::chrono::steady_clock;

// The player's clock, with the time the program slept waiting for input taken out of the next
// frame: after an idle minute a tap starts its animation from its first step, not a minute in. A
// stall (the window dragged, the machine busy) counts as a quarter second at most.
class WindowClock final : public engine::Clock {
  public:
    static constexpr float kLongestFrame = 0.25f;

    void BeginFrame() override {
        inner_.BeginFrame();
        delta_ = std::clamp(inner_.DeltaSeconds() - slept_, 0.0f, kLongestFrame);
        slept_ = 0.0f;
    }
    float DeltaSeconds() const override { return delta_; }
    double Seconds() const override { return inner_.Seconds(); }
    int32_t MillisecondsSinceStart() const override { return inner_.MillisecondsSinceStart(); }
    int64_t NowTicks() const override { return inner_.NowTicks(); }
    engine::LocalDateTime LocalNow() const override { return inner_.LocalNow(); }

    void AddSleep(float seconds) { slept_ += seconds; }

  private:
    engine::SteadyClock inner_;
    float delta_ = 0.0f;
    float slept_ = 0.0f;
};

// Whether a widget is moving on its own (a list gliding, text typing itself, a caret blinking), so
// the next frame must come without waiting for input.
bool WidgetsAnimate(const engine::Node& node) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return false;
    if (const auto* s = node.Get<engine::ScrollView>())
        if (s->Dragging() || s->Velocity().x != 0.0f || s->Velocity().y != 0.0f) return true;
    if (const auto* t = node.Get<engine::Typewriter>(); t && t->IsRevealing()) return true;
    if (const auto* i = node.Get<engine::TextInput>(); i && i->Focused()) return true;
    for (const auto& c : node.Children())
        if (WidgetsAnimate(*c)) return true;
    return false;
}

// What the windowed program has of its own, made before the services that borrow it and gone after
// them. First in, last out: the window shuts SDL down once the sound device is closed.
struct WindowDevices {
    std::shared_ptr<const engine::sdl::FontLibrary> fonts;
    std::unique_ptr<engine::sdl::Window> window;
    WindowClock clock;
    engine::sdl::MixerAudio mixer;
};

// The program in a window: the same services and frame loop as the headless program, with the real
// clock, the window's input and the sound device.
class WindowedApp : public WindowDevices, public AppServices {
  public:
    static constexpr int kIdleWaitMs = 500;  // an idle program still wakes now and then

    WindowedApp(const Options& options, const fs::path& dir,
                std::shared_ptr<const engine::sdl::FontLibrary> f, std::unique_ptr<engine::sdl::Window> w)
        : WindowDevices{std::move(f), std::move(w), {}, {}},
          AppServices(clock, mixer, dir),
          screen_(ChosenScreen(options)) {
        UseSafeArea(options.safeArea);
        Fit();
    }
    // The screen first, as in the headless program (the services then go before the devices).
    ~WindowedApp() { CloseScreen(); }

    void Start() {
        WireFrameLoop([this] { CollectInput(); });

        if (screen_ != AppScreen::Game) {
            // The game loads its own clips; the engine's screens play from the same table.
            try {
                audio.LoadClips(engine::ClipTable::LoadFile((kAssets / "audio" / "clips.txt").string(),
                                                            (kAssets / "audio").string()));
            } catch (const std::exception& e) {
                std::cerr << "gunworks: " << e.what() << "; running silent\n";
            }
        } else {
            MakeGame(TextHelper::IsKorean(TextHelper::SystemLanguage()) ? "Korean" : "English");
        }
        engine::ScenarioHost hooks;
        StartScreen(screen_, hooks);
        appEvent = hooks.appEvent ? hooks.appEvent : [](engine::AppEvent) {};
        // The window's events reach the screen through the same hook a script's `app` command uses.
        app.onQuit = [this] {
            if (!quitRequested) appEvent(engine::AppEvent::Quit);
            quitRequested = true;
        };
        app.onFocusLost = [this] { appEvent(engine::AppEvent::FocusLost); };
        app.onFocusGained = [this] { appEvent(engine::AppEvent::FocusGained); };
    }

    // Runs frames until the player closes the window (or the game asks to quit).
    void Run() {
        bool first = true;
        while (!quitRequested) {
            const auto frameStart = Steady::now();
            // Nothing moving and nothing touched: sleep until the next event instead of drawing
            // the same picture sixty times a second.
            const bool moving = Animating();
            waitMs_ = first || moving ? 0 : kIdleWaitMs;
            loop.RunFrame();
            if (quitRequested) break;
            if (app.resized) Fit();
            window->SyncTextInput(events.Selected());
            // Only a frame that shows something new is drawn: a running game whose readouts and map
            // stand still between ticks costs its logic, not a redraw of the whole screen.
            const uint64_t signature = window->renderer().Signature(scene, ShownWorld(), ShownCamera());
            if (first || app.resized || app.exposed || signature != drawnSignature_) {
                window->Draw(scene, ShownWorld(), ShownCamera());
                window->Present();
                drawnSignature_ = signature;
                ++framesDrawn_;
                if (first) firstFrameUnixNs_ = UnixNanoseconds();
            }
            first = false;
            if (!statsFile_.empty() && Steady::now() >= nextStats_) WriteStats();
            // No faster than the display shows frames, also when the renderer has no vsync to wait on.
            std::this_thread::sleep_until(frameStart + frameTime_);
        }
    }

    uint64_t FramesDrawn() const { return framesDrawn_; }
    // The file --frame-stats names; empty for none.
    void KeepStats(const fs::path& file) { statsFile_ = file; }
    // Written once a second and at the end, whole each time (a reader never sees half a file).
    void WriteStats() {
        nextStats_ = Steady::now() + std::chrono::seconds(1);
        fs::path temp = statsFile_;
        temp += ".tmp";
        if (FILE* f = std::fopen(temp.c_str(), "w")) {
            std::fprintf(f, "first_frame_unix_ns %lld\nframes_drawn %llu\n",
                         static_cast<long long>(firstFrameUnixNs_),
                         static_cast<unsigned long long>(framesDrawn_));
            const bool written = std::fclose(f) == 0;
            std::error_code ec;
            if (written) fs::rename(temp, statsFile_, ec);
        }
    }

  private:
    static int64_t UnixNanoseconds() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void Fit() {
        window->FitCanvas(scene);
        camera.screenSize = scene.CanvasSize();
        // A resize may also have moved the window to another display.
        frameTime_ = std::chrono::duration_cast<Steady::duration>(
            std::chrono::duration<double>(1.0 / std::clamp(window->RefreshRate(), 24, 480)));
    }

    void CollectInput() {
        const auto before = Steady::now();
        window->PollEvents(input, app, waitMs_);
        if (waitMs_ > 0) clock.AddSleep(std::chrono::duration<float>(Steady::now() - before).count());
    }

    bool Animating() const {
        if (input.TouchCount() > 0 || input.MouseLeftHeld() || input.Pinching() || input.BackHeld())
            return true;
        // A waiting routine (the loading screen's dots) runs on time, not on input.
        if (scheduler.Count() > 0) return true;
        // A running game moves its clock, its readouts and its map; a stopped one waits for the player.
        if (game) {
            const Main& m = Main::Instance();
            if (m.loading || (m.gameSpeed > 0.0f && !m.pause)) return true;
        }
        return WidgetsAnimate(scene.Root());
    }

    AppScreen screen_;
    engine::sdl::AppEvents app;
    std::function<void(engine::AppEvent)> appEvent;
    int waitMs_ = 0;
    uint64_t framesDrawn_ = 0;
    uint64_t drawnSignature_ = 0;
    fs::path statsFile_;
    int64_t firstFrameUnixNs_ = 0;
    Steady::time_point nextStats_{};
    Steady::duration frameTime_ = std::chrono::microseconds(16'667);
};

}  // namespace

int RunWindowed(const Options& options) {
    std::string error;
    auto dir = ResolveDataDir(options, error);
    if (!dir) {
        std::cerr << "gunworks: " << error << "\n";
        return 2;
    }
    try {
        // The window first: with no display the player reads one line, before any sound device opens.
        auto fonts = engine::sdl::InstallFontMetrics();
        engine::sdl::WindowOptions shape;
        if (options.width > 0 && options.height > 0) {
            shape.width = options.width;
            shape.height = options.height;
        }
        auto window = engine::sdl::Window::Open(shape, fonts, &error);
        if (!window) {
            std::cerr << "gunworks: " << error << "; run with --headless to play without a window\n";
            return 2;
        }
        WindowedApp app(options, *dir, std::move(fonts), std::move(window));
        if (!options.frameStats.empty()) app.KeepStats(options.frameStats);
        app.Start();
        app.Run();
        if (!options.frameStats.empty()) app.WriteStats();
        if (!options.screenshot.empty()) {
            const std::string why = RenderScreenshot(app.scene, options.screenshot, app.fonts,
                                                     app.ShownWorld(), app.ShownCamera());
            if (!why.empty()) {
                std::cerr << "gunworks: cannot write the screenshot " << options.screenshot << ": " << why
                          << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "gunworks: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace gunworks
