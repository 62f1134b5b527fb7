#include "game/lifecycle/Game.h"

#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/random/Random.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"
#include "game/data/TextHelper.h"
#include "game/data/XmlHelper.h"
#include "game/ledger/IntMeasuring.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CameraHelper.h"
#include "game/ui/SettingHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

Game* current = nullptr;

// A layout file and the node it is loaded under. A screen another part of the game has not made
// yet is optional until it ships.
struct LayoutFile {
    const char* file;
    const char* parent;
    bool optional;
};

// Later files draw above earlier ones: the map's interface first, the menus over it, the main
// menu over the game, the loading screen over everything.
constexpr LayoutFile kLayouts[] = {
    {"ingame.xml", "", false},
    {"menus.xml", "/InGameCanvas", false},
    {"mapview.xml", "/InGameCanvas/Body/BottomPanel/MapPanel", false},
    {"mainmenu.xml", "", false},
    {"newgame.xml", "/MainMenuCanvas", false},
    {"loading.xml", "", false},
};

}  // namespace

Game::Game(Platform platform) : platform_(std::move(platform)), previous_(current) {
    current = this;
    main_ = std::make_unique<Main>(*this);
    soundHelper_ = std::make_unique<SoundHelper>(platform_.audio);
    settingHelper_ = std::make_unique<SettingHelper>(*this);
    buttonHelper_ = std::make_unique<ButtonHelper>(*this);
    random_ = std::make_unique<engine::Random>();
    playerHelper_ = std::make_unique<PlayerHelper>();
    intMeasuring_ = std::make_unique<IntMeasuring>();
    xmlHelper_ = std::make_unique<XmlHelper>();
    textHelper_ = std::make_unique<TextHelper>();
    randomGeneration_ = std::make_unique<RandomGeneration>();
    newGameSetting_ = std::make_unique<NewGameSetting>();
    cameraHelper_ = std::make_unique<CameraHelper>();
}

Game::~Game() {
    // Routines, frame steps and console entries refer to the managers: they go first.
    platform_.scheduler.StopAll(main_.get());
    for (int id : steps_) platform_.loop.RemoveUpdatable(id);
    for (const std::string& cls : consoleClasses_) platform_.console.Unregister(cls);
    for (engine::Node* n : loadedRoots_) platform_.scene.Destroy(*n);
    platform_.scene.EndFrame();
    current = previous_;
}

Game& Game::Current() {
    if (!current) throw std::logic_error("no game is running");
    return *current;
}

bool Game::Exists() {
    return current != nullptr;
}

const std::vector<std::string>& Game::LayoutFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        for (const LayoutFile& l : kLayouts) v.push_back(l.file);
        return v;
    }();
    return files;
}

const std::vector<Game::FixedTextSlot>& Game::FixedTextSlots() {
    static const std::string mainMenu = "/MainMenuCanvas/BasePanel/";
    static const std::string menu = "/InGameCanvas/Menu/BasePanel/";
    static const std::string options[] = {"/MainMenuCanvas/OptionPanel/", "/InGameCanvas/Menu/OptionPanel/"};
    static const std::string panels = "/InGameCanvas/Body/BottomPanel/";
    static const std::string newGame = "/MainMenuCanvas/NewGamePanel/";
    static const std::vector<FixedTextSlot> slots = {
        {0, {mainMenu + "NewGameButton/Label", newGame + "Title"}},
        {1, {mainMenu + "ContinueButton/Label", menu + "ContinueButton/Label"}},
        {2, {mainMenu + "RecordsButton/Label", "/MainMenuCanvas/RecordPanel/Title"}},
        {3,
         {mainMenu + "SettingsButton/Label", menu + "SettingsButton/Label", options[0] + "Title",
          options[1] + "Title"}},
        {4, {mainMenu + "QuitButton/Label"}},
        {5, {options[0] + "MusicLabel", options[1] + "MusicLabel"}},
        {6, {options[0] + "EffectsLabel", options[1] + "EffectsLabel"}},
        {7, {options[0] + "LanguageLabel", options[1] + "LanguageLabel"}},
        {8, {newGame + "NameLabel"}},
        {9, {newGame + "LogoLabel"}},
        {10, {newGame + "SeedLabel"}},
        {11, {newGame + "TutorialHide/Toggle/Label"}},
        {12, {newGame + "StartButton/Label"}},
        {13, {newGame + "NewGamePopUp/Message"}},
        {14, {newGame + "NewGamePopUp/YesButton/Label"}},
        {15, {newGame + "NewGamePopUp/NoButton/Label"}},
        {16, {newGame + "EnterYourName"}},
        {17, {newGame + "PresetLabel"}},
        {19, {newGame + "CustomLabel"}},
        {20, {newGame + "Rivals/Label"}},
        {21, {newGame + "RivalPower/Label"}},
        {22, {newGame + "BuildCost/Label"}},
        {23, {newGame + "ResearchCost/Label"}},
        {24, {newGame + "GunPartsCost/Label"}},
        {25, {newGame + "MapSizeLabel"}},
        {28, {panels + "ResearchPanel/Title"}},
        {29, {panels + "MarketPanel/Title"}},
        {30, {panels + "GunMakingPanel/Title"}},
        {31, {panels + "JournalPanel/Title"}},
        {32, {panels + "PolicyPanel/Title"}},
        {33, {menu + "Title"}},
        {34, {panels + "ResearchPanel/ProductionTab/Label"}},
        {35, {panels + "ResearchPanel/FirearmTab/Label"}},
        {50, {"/MainMenuCanvas/NotYoursPanel/CloseButton/Label"}},
        {56, {"/InGameCanvas/GameOverPanel/Title"}},
        {57, {"/InGameCanvas/GameWinPanel/Title"}},
        {58,
         {"/InGameCanvas/GameOverPanel/MainMenuButton/Label",
          "/InGameCanvas/GameWinPanel/MainMenuButton/Label", menu + "MainMenuButton/Label"}},
    };
    return slots;
}

engine::Node* Game::Find(std::string_view path) const {
    engine::Node* n = platform_.scene.Find(path);
    return n && !n->IsDestroyed() ? n : nullptr;
}

engine::Node& Game::Need(std::string_view path) const {
    engine::Node* n = Find(path);
    if (!n) throw std::runtime_error("layout: no node " + std::string(path));
    return *n;
}

void Game::AddStep(std::function<void(float)> step) {
    steps_.push_back(platform_.loop.AddUpdatable(std::move(step)));
}

void Game::Awake() {
    main_->Awake();
}

void Game::Bind() {
    const std::filesystem::path layoutDir = platform_.assetDir / "layout";
    engine::LayoutLoader loader(platform_.scene);
    for (const LayoutFile& l : kLayouts) {
        const std::filesystem::path file = layoutDir / l.file;
        if (l.optional && !std::filesystem::exists(file)) continue;
        engine::Node& parent = *l.parent ? Need(l.parent) : platform_.scene.Root();
        const size_t before = parent.ChildCount();
        loader.LoadFile(file, &parent);
        if (parent.Parent() == nullptr)
            for (size_t i = before; i < parent.ChildCount(); ++i) loadedRoots_.push_back(parent.Child(i));
    }

    soundHelper_->LoadClips(platform_.assetDir / "audio" / "clips.txt");

    engine::Console& console = platform_.console;
    main_->Bind(console);
    soundHelper_->Bind(console);
    settingHelper_->Bind(console);
    buttonHelper_->Bind(console);
    textHelper_->Bind(*this, console);
    xmlHelper_->Bind(*this);
    playerHelper_->Bind(*this, console);
    // playerHelper_->onGameOver: the journal's GameOver, once the journal exists.
    cameraHelper_->Bind(*this, console);
    randomGeneration_->Bind(*this, console);
    newGameSetting_->Bind(*this, console);
    consoleClasses_ = {"Main",         "SoundHelper",  "SettingHelper",    "ButtonHelper",  "TextHelper",
                       "PlayerHelper", "CameraHelper", "RandomGeneration", "NewGameSetting"};

    // The per-frame steps. Each timed manager skips the frame itself while the game is loading,
    // paused or at speed 0.
    AddStep([this](float dt) { main_->Update(dt); });
    AddStep([this](float dt) { buttonHelper_->Update(dt); });
    // The camera pans and zooms also while the game is paused or stopped; frame seconds are real time.
    AddStep([this](float dt) { cameraHelper_->Update(dt); });
}

void Game::Start() {
    buttonHelper_->Start();
    newGameSetting_->Start();
    cameraHelper_->Start();
    main_->Start();
}

void Game::Boot() {
    Awake();
    Bind();
    Start();
}

void Game::OnAppEvent(engine::AppEvent event) {
    switch (event) {
        case engine::AppEvent::Quit:
            main_->OnApplicationQuit();
            break;
        case engine::AppEvent::FocusLost:
            main_->OnApplicationFocus(false);
            break;
        case engine::AppEvent::FocusGained:
            main_->OnApplicationFocus(true);
            break;
    }
}

}  // namespace gunworks
