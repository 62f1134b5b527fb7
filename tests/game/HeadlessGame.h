#pragma once
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/console/Console.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/widgets/Widgets.h"
#include "engine/world/Camera.h"
#include "engine/world/World.h"
#include "game/lifecycle/Game.h"
#include "tests/engine/storage/TempFolder.h"

namespace gunworks::testing {

// What a script reads from and does to widgets, over the engine's widget classes.
class TestWidgets final : public engine::ScriptWidgets {
  public:
    std::optional<std::string> Text(const engine::Node& n) const override {
        if (auto* l = n.Get<engine::Label>()) return l->Text();
        if (auto* in = n.Get<engine::TextInput>()) return in->Text();
        if (engine::Node* caption = n.Find("Label"))
            if (auto* l = caption->Get<engine::Label>()) return l->Text();
        return std::nullopt;
    }
    std::optional<engine::Color> Tint(const engine::Node& n) const override {
        if (auto* i = n.Get<engine::Image>()) return i->color;
        if (auto* l = n.Get<engine::Label>()) return l->Style().color;
        return std::nullopt;
    }
    std::optional<engine::Value> WidgetValue(const engine::Node& n) const override {
        if (auto* s = n.Get<engine::Slider>()) return engine::Value::Float(s->Value());
        if (auto* t = n.Get<engine::Toggle>()) return engine::Value::Bool(t->IsOn());
        if (auto* d = n.Get<engine::Dropdown>()) return engine::Value::Int(d->Value());
        if (auto* in = n.Get<engine::TextInput>()) return engine::Value::Text(in->Text());
        return std::nullopt;
    }
    std::string Slide(engine::Node& n, float v) override {
        auto* s = n.Get<engine::Slider>();
        if (!s || !s->IsInteractive()) return "no slider to move at " + n.Path();
        s->SetValue(v);
        return {};
    }
    std::string Toggle(engine::Node& n, bool on) override {
        auto* t = n.Get<engine::Toggle>();
        if (!t || !t->IsInteractive()) return "no toggle to set at " + n.Path();
        t->SetIsOn(on);
        return {};
    }
    std::string Choose(engine::Node& n, int option) override {
        auto* d = n.Get<engine::Dropdown>();
        if (!d || !d->IsInteractive()) return "no drop-down to choose from at " + n.Path();
        d->SetValue(option);
        return {};
    }
    std::string Type(engine::Node& n, const std::string&) override { return "no typing in " + n.Path(); }
};

// The real game with no window: real assets, a fresh data folder, a fixed 1/60 s frame and a fixed
// seed, sound recorded instead of played, touches fed in by the test.
class HeadlessGame {
  public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessGame(int64_t seed = 12345)
        : clock(kFrameSeconds, seed),
          events(scene),
          settings(data / "settings.json"),
          loop(clock, scheduler, scene) {
        loop.SetInputCollector([this] { CollectInput(); });
        loop.SetInputDispatcher([this] { events.Process(input); });
        loop.AddUpdatable([this](float dt) {
            sound.Advance(dt);
            engine::UpdateWidgets(scene.Root(), dt);
        });
        game = std::make_unique<Game>(Platform{scene, world, camera, input, events, scheduler, clock, audio,
                                               settings, data.Path(), console, loop,
                                               [this] { quitRequested = true; }, "English"});
    }
    ~HeadlessGame() { game.reset(); }

    void Boot() { game->Boot(); }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Whole frames covering the seconds.
    void RunSeconds(float seconds) {
        RunFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4f)));
    }
    // A one-finger tap at the centre of the node, as a player's: down in one frame, up in the next.
    void Tap(const engine::Node& node) {
        const engine::Vec2 p = node.ScreenRect().Center();
        pending = {{0, p, engine::ScriptTouch::Phase::Began}};
        RunFrames(1);
        pending = {{0, p, engine::ScriptTouch::Phase::Ended}};
        RunFrames(1);
    }
    void Tap(std::string_view path) { Tap(game->Need(path)); }

    // The cues played since the last call.
    std::vector<engine::PlayedCue> TakeCues() {
        std::vector<engine::PlayedCue> cues;
        for (const engine::AudioEvent& e : sound.SinceCheck())
            if (e.kind == engine::AudioEvent::Kind::Play) cues.push_back({e.cue, e.volume});
        sound.Check();
        return cues;
    }

    // Hooks for a scenario script.
    engine::ScenarioHost Host(std::ostream* out = nullptr) {
        engine::ScenarioHost h;
        h.console = &console;
        h.scene = &scene;
        h.widgets = &widgets;
        h.dataDir = data.Path();
        h.out = out;
        h.frameSeconds = kFrameSeconds;
        h.runFrame = [this] { loop.RunFrame(); };
        h.setTouches = [this](const std::vector<engine::ScriptTouch>& t) { pending = t; };
        h.setBackKey = [this](bool held) { input.SetBackHeld(held); };
        h.gameSeconds = [this] { return console.Get("Main.gameSeconds").AsFloat(); };
        h.appEvent = [this](engine::AppEvent e) { game->OnAppEvent(e); };
        h.takeCues = [this] { return TakeCues(); };
        return h;
    }

    TempFolder data;
    engine::FixedStepClock clock;
    engine::Scheduler scheduler;
    engine::Scene scene;
    engine::World world;
    engine::Camera camera;
    engine::InputState input;
    engine::EventSystem events;
    engine::HeadlessAudio sound;
    engine::Audio audio{sound};
    engine::SettingsStore settings;
    engine::Console console;
    engine::FrameLoop loop;
    TestWidgets widgets;
    bool quitRequested = false;
    std::vector<engine::ScriptTouch> pending;
    std::unique_ptr<Game> game;

  private:
    void CollectInput() {
        input.BeginFrame();
        for (const engine::ScriptTouch& t : pending) {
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
        pending.clear();
    }
};

}  // namespace gunworks::testing
