#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppEvent.h"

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

class Main;
class ButtonHelper;
class SoundHelper;
class SettingHelper;
class PlayerHelper;
class IntMeasuring;
class XmlHelper;
class TextHelper;
class RandomGeneration;
class NewGameSetting;
class CameraHelper;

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
};

// One running game: its managers and the order in which they come up.
//
//   Game game(platform);
//   game.Awake();   // creation steps (flags, tables, version text)
//   game.Bind();    // layouts into the scene; managers find their widgets, wire handlers, register
//                   // with the console; per-frame steps go into the frame loop
//   game.Start();   // the start-up sequence, which starts the loading screen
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

    Main& main() const { return *main_; }
    ButtonHelper& buttonHelper() const { return *buttonHelper_; }
    SoundHelper& soundHelper() const { return *soundHelper_; }
    SettingHelper& settingHelper() const { return *settingHelper_; }
    PlayerHelper& playerHelper() const { return *playerHelper_; }
    IntMeasuring& intMeasuring() const { return *intMeasuring_; }
    XmlHelper& xmlHelper() const { return *xmlHelper_; }
    TextHelper& textHelper() const { return *textHelper_; }
    RandomGeneration& randomGeneration() const { return *randomGeneration_; }
    NewGameSetting& newGameSetting() const { return *newGameSetting_; }
    CameraHelper& cameraHelper() const { return *cameraHelper_; }
    // The game's seeded generator (the map seeds it; the other draws follow).
    engine::Random& random() const { return *random_; }

    // A node the game's layouts must contain. Throws std::runtime_error naming the path when missing,
    // so a renamed widget is found by the first test that boots the game.
    engine::Node& Need(std::string_view path) const;
    // A node the layouts may leave out (a screen another part of the game adds later); nullptr then.
    engine::Node* Find(std::string_view path) const;

    // The layout files, in loading order; later files draw above earlier ones.
    static const std::vector<std::string>& LayoutFiles();

    // The fixed labels of the game screens: entry `slot` of the Notice text list goes into every
    // label listed for it (the same word on the main menu and on the in-game menu).
    struct FixedTextSlot {
        int slot;
        std::vector<std::string> labels;
    };
    static const std::vector<FixedTextSlot>& FixedTextSlots();

  private:
    void AddStep(std::function<void(float)> step);

    Platform platform_;
    Game* previous_ = nullptr;
    std::vector<engine::Node*> loadedRoots_;
    std::vector<int> steps_;
    std::vector<std::string> consoleClasses_;

    std::unique_ptr<Main> main_;
    std::unique_ptr<SoundHelper> soundHelper_;
    std::unique_ptr<SettingHelper> settingHelper_;
    std::unique_ptr<ButtonHelper> buttonHelper_;
    std::unique_ptr<engine::Random> random_;
    std::unique_ptr<PlayerHelper> playerHelper_;
    std::unique_ptr<IntMeasuring> intMeasuring_;
    std::unique_ptr<XmlHelper> xmlHelper_;
    std::unique_ptr<TextHelper> textHelper_;
    std::unique_ptr<RandomGeneration> randomGeneration_;
    std::unique_ptr<NewGameSetting> newGameSetting_;
    std::unique_ptr<CameraHelper> cameraHelper_;
};

}  // namespace gunworks
