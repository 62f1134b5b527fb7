#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppEvent.h"
#include "engine/core/Geometry.h"

namespace engine {
class Scene;
class Node;
class World;
struct Camera;
class InputState;
class EventSystem;
class Scheduler;
class Clock;
class Audio;
class SettingsStore;
class Console;
class FrameLoop;
class Random;
}  // namespace engine

namespace gunworks {

class ManagerBase;

// The screen and the part of it that no notch or rounded corner covers, in canvas units. The two are
// the same on a screen without cut-outs.
struct ScreenArea {
    engine::Rect screen;
    engine::Rect safe;
};

// The engine services the program makes for a game. The program owns them and keeps them alive
// for as long as the game runs; the game only borrows them.
struct Platform {
    engine::Scene& scene;
    engine::World& world;
    engine::Camera& camera;
    engine::InputState& input;
    engine::EventSystem& events;
    engine::Scheduler& scheduler;
    engine::Clock& clock;
    engine::Audio& audio;
    engine::SettingsStore& settings;
    // The persistent data folder (saves); settings live in `settings`.
    std::filesystem::path dataDir;
    engine::Console& console;
    engine::FrameLoop& loop;
    // Asks the program to quit (after the game has saved).
    std::function<void()> quit;
    // The device's language as the system names it ("Korean", "English", ...).
    std::string systemLanguage = "English";
    std::filesystem::path assetDir = GUNWORKS_ASSET_DIR;
    // The screen's safe area now; none given means the whole screen is safe.
    std::function<ScreenArea()> safeArea;
};

// One running game: its managers, made from the registry (game/lifecycle/Managers.cpp), and the order
// in which they come up.
//
//   Game game(platform);
//   game.Awake();   // creation steps (flags, tables, version text)
//   game.Bind();    // layouts into the scene; each manager finds its widgets, wires handlers and
//                   // registers with the console; the stepped managers join the frame loop
//   game.Start();   // every manager's start step; Main's starts the loading screen
//
// While it lives, Game::Current() is this game and every manager's Instance() is this game's
// manager; a new Game (a test's) starts from scratch, so no state leaks between games.
class Game {
  public:
    explicit Game(Platform platform);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The game that is running. Throws std::logic_error when there is none.
    static Game& Current();
    static bool Exists();

    void Awake();
    void Bind();
    void Start();
    // Awake, Bind and Start.
    void Boot();

    // The application's events: quit, going to the background and coming back.
    void OnAppEvent(engine::AppEvent event);

    const Platform& platform() const { return platform_; }
    // The manager in row `slot` of the registry.
    ManagerBase& ManagerAt(size_t slot) const { return *managers_[slot]; }
    // The game's seeded generator (the map seeds it; the other draws follow).
    engine::Random& random() const { return *random_; }

    // The layout files, in loading order; later files draw above earlier ones.
    static const std::vector<std::string>& LayoutFiles();

  private:
    Platform platform_;
    Game* previous_ = nullptr;
    std::vector<engine::Node*> loadedRoots_;
    std::vector<int> steps_;
    std::vector<std::unique_ptr<ManagerBase>> managers_;
    std::unique_ptr<engine::Random> random_;
};

}  // namespace gunworks
