#include "game/lifecycle/Main.h"

#include <cstdlib>

#include "engine/console/Console.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CameraHelper.h"
#include "game/ui/SettingHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

Main& Main::Instance() {
    return Game::Current().main();
}

std::string Main::VersionNumber(int32_t v) {
    return std::to_string(v / 100) + "." + std::to_string((v % 100) / 10) + "." + std::to_string(v % 10);
}

std::string Main::VersionText(int32_t v) {
    return "ver " + VersionNumber(v);
}

void Main::Awake() {
    loading = true;
    pause = true;
    gameSpeed = 0.0f;
    gameSeconds = 0.0;
    VersionTextShow();
}

void Main::Bind(engine::Console& console) {
    loadingCanvas = &game_.Need("/LoadingCanvas");
    loadingText = game_.Need("/LoadingCanvas/LoadingText").Get<engine::Label>();
    versionText = {game_.Need("/LoadingCanvas/VersionText").Get<engine::Label>(),
                   game_.Need("/MainMenuCanvas/VersionText").Get<engine::Label>()};
    // The creation step ran before the layouts were in the scene; the labels get their text now.
    VersionTextShow();

    console.Class("Main")
        .ReadOnly("GameVersion", [] { return GameVersion; })
        .Field("loading", loading)
        .Field("pause", pause)
        .Field("gameSpeed", gameSpeed)
        .Field("gameSeconds", gameSeconds)
        .Field("loadingCanvas", loadingCanvas)
        .Field("loadingText", loadingText)
        .Field("versionText", versionText)
        .Operation("VersionTextShow", [this] { VersionTextShow(); })
        .Operation("ResetGame", [this] { ResetGame(); })
        .Operation("SaveData", [this] { SaveData(); })
        .Operation("SaveRecord", [this] { SaveRecord(); });
}

void Main::VersionTextShow() {
    const std::string text = VersionText(GameVersion);
    for (engine::Label* label : versionText)
        if (label) label->SetText(text);
}

void Main::Run(Main& self, const std::vector<Step>& steps) {
    for (const Step& s : steps) (self.*s.run)();
}

// The start-up sequence before the first frame. The play records and the saved game are read
// first, then the text, the tables under the loaded difficulty, the map and the market; each
// manager's step joins this list at its place in that order.
void Main::Start() {
    static const std::vector<Step> kStartUp = {
        {"TextHelper.Text_Init", &Main::TextInit},
        {"ShowLoadingCanvas", &Main::ShowLoadingCanvas},
        {"RandomGeneration.Map_Init", &Main::MapInit},
        {"Loading", &Main::StartLoading},
    };
    Run(*this, kStartUp);
}

void Main::ShowLoadingCanvas() {
    if (loadingCanvas) loadingCanvas->SetActive(true);
}

void Main::StartLoading() {
    game_.platform().scheduler.Start(Loading(), this);
}

// The loading screen: "LOADING" with 3, 2, 1, 2 and 3 dots, each for 0.2 s of real time, then
// the rest of the start-up in a fixed order.
engine::Routine Main::Loading() {
    LoadingFirstStep();
    for (int i = 0; i < 5; ++i) {
        ShowLoadingLine(i);
        co_await engine::WaitSeconds(0.2f);
    }
    FinishLoading();
}

void Main::LoadingFirstStep() {
    ButtonHelper::Instance().GameSpeedChange(1.0f);
}

void Main::ShowLoadingLine(int i) {
    if (loadingText) loadingText->SetText("LOADING" + std::string(std::abs(i - 2) + 1, '.'));
}

void Main::FinishLoading() {
    static const std::vector<Step> kFinish = {
        {"HideLoadingCanvas", &Main::HideLoadingCanvas},
        {"PauseWhileMainMenuShows", &Main::PauseWhileMainMenuShows},
        {"SoundHelper.BGM_Init", &Main::StartMusic},
        {"NewGameSetting.Text_Init", &Main::NewGameTextInit},
        {"SettingHelper.Setting_Init", &Main::ApplySettings},
        {"PlayerHelper.SetCorporationInfo", &Main::SetCorporationInfo},
        {"PlayerHelper.ResourceUIDisplay", &Main::ResourceUIDisplay},
    };
    Run(*this, kFinish);
}

void Main::HideLoadingCanvas() {
    if (loadingCanvas) loadingCanvas->SetActive(false);
    loading = false;
}

void Main::PauseWhileMainMenuShows() {
    engine::Node* menu = ButtonHelper::Instance().MainMenuCanvas;
    pause = menu && menu->ActiveInHierarchy();
}

void Main::StartMusic() {
    SoundHelper::Instance().BGM_Init();
}

void Main::ApplySettings() {
    SettingHelper::Instance().Setting_Init();
}

void Main::Update(float deltaSeconds) {
    if (loading || pause || gameSpeed == 0.0f) return;
    gameSeconds += static_cast<double>(deltaSeconds * gameSpeed);
}

void Main::OnApplicationQuit() {
    SaveData();
    SaveRecord();
}

void Main::OnApplicationFocus(bool focus) {
    if (focus) {
        // Back from the background the game stands still until the player picks a speed.
        ButtonHelper::Instance().GameSpeedChange(0.0f);
    } else {
        SaveData();
        SaveRecord();
    }
}

// Puts every manager back to a new company, in this order: the saved game is deleted, the camera
// and the map are cleared, the buildings and goods go, the clock runs at speed 1, and the ledger,
// journal, identity, map, research, market, rivals, events and policies start over. Each manager's
// step joins this list at its place in that order.
void Main::ResetGame() {
    static const std::vector<Step> kReset = {
        {"CameraHelper.CamPositionReset, RandomGeneration.TileMapReset", &Main::CameraAndTileMapReset},
        {"ButtonHelper.GameSpeedChange(1)", &Main::ResetGameSpeed},
        {"PlayerHelper: stocks 0, totalMoney 0, Money SupportFund", &Main::LedgerReset},
        {"PlayerHelper: nameString, PlayerNum", &Main::IdentityReset},
        {"RandomGeneration: seed, buildingMap, width, height", &Main::MapReset},
    };
    Run(*this, kReset);
}

void Main::ResetGameSpeed() {
    ButtonHelper::Instance().GameSpeedChange(1.0f);
}

void Main::TextInit() {
    TextHelper::Instance().Text_Init();
}

void Main::MapInit() {
    RandomGeneration::Instance().Map_Init();
}

void Main::NewGameTextInit() {
    NewGameSetting::Instance().Text_Init();
}

void Main::SetCorporationInfo() {
    PlayerHelper::Instance().SetCorporationInfo();
}

void Main::ResourceUIDisplay() {
    PlayerHelper::Instance().ResourceUIDisplay();
}

void Main::CameraAndTileMapReset() {
    CameraHelper::Instance().CamPositionReset();
    RandomGeneration::Instance().TileMapReset();
}

void Main::LedgerReset() {
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetStone(0.0f);
    ledger.SetCoal(0.0f);
    ledger.SetCopper(0.0f);
    ledger.SetIron(0.0f);
    ledger.SetFood(0.0f);
    ledger.SetResearch(0.0f);
    ledger.totalMoney = 0.0f;
    ledger.SetMoney(PlayerHelper::SupportFund);
    ledger.ResourceUIDisplay();
}

void Main::IdentityReset() {
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.nameString.clear();
    ledger.PlayerNum = 0;
}

void Main::MapReset() {
    RandomGeneration& map = RandomGeneration::Instance();
    map.seed = 0;
    map.buildingMap.reset();
    map.width = map.height = 0;
}

// Writing the game and the records files belongs to the save files; until they exist there is
// nothing to write, and these stay empty.
void Main::SaveData() {}
void Main::SaveRecord() {}

}  // namespace gunworks
