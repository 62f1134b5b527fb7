#include "game/lifecycle/Main.h"

#include <cstdlib>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/making/MakingHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CameraHelper.h"
#include "game/ui/SettingHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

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

void Main::Bind(engine::Binder& b) {
    loadingCanvas = &b.Need<engine::Node>("/LoadingCanvas");
    loadingText = &b.Need<engine::Label>("/LoadingCanvas/LoadingText");
    versionText = {&b.Need<engine::Label>("/LoadingCanvas/VersionText"),
                   &b.Need<engine::Label>("/MainMenuCanvas/VersionText")};
    // The creation step ran before the layouts were in the scene; the labels get their text now.
    VersionTextShow();

    // The three sequences by their step names, so a script can read the order.
    auto names = [](const std::vector<Step>& steps) {
        std::vector<std::string> out;
        for (const Step& s : steps) out.push_back(s.name);
        return out;
    };
    startUpSteps = names(StartUpSteps());
    loadingEndSteps = names(LoadingEndSteps());
    resetSteps = names(ResetSteps());
    b.Console()
        .ReadOnly("GameVersion", [] { return GameVersion; })
        .Field("loading", loading)
        .Field("pause", pause)
        .Field("gameSpeed", gameSpeed)
        .Field("gameSeconds", gameSeconds)
        .Field("loadingCanvas", loadingCanvas)
        .Field("loadingText", loadingText)
        .Field("versionText", versionText)
        .Field("startUpSteps", startUpSteps)
        .Field("loadingEndSteps", loadingEndSteps)
        .Field("resetSteps", resetSteps)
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

void Main::Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) s.run();
}

// The start-up sequence before the first frame. The play records and the saved game are read
// first, then the text, the tables under the loaded difficulty, the map and the market; each
// manager's step joins this list at its place in that order.
const std::vector<Main::Step>& Main::StartUpSteps() {
    static const std::vector<Step> steps = {
        {"TextHelper.Text_Init", [] { TextHelper::Instance().Text_Init(); }},
        {"Main.loadingCanvas.SetActive(true)",
         [] {
             if (Main& m = Instance(); m.loadingCanvas) m.loadingCanvas->SetActive(true);
         }},
        {"BuildHelper.BuildHelper_MoneyCost_Set",
         [] { BuildHelper::Instance().BuildHelper_MoneyCost_Set(); }},
        {"BuildHelper.AfterSaveLoad_DifficultySet",
         [] { BuildHelper::Instance().AfterSaveLoad_DifficultySet(); }},
        {"ResearchHelper.AfterSaveLoad_DifficultySet",
         [] { ResearchHelper::Instance().AfterSaveLoad_DifficultySet(); }},
        {"RandomGeneration.Map_Init", [] { RandomGeneration::Instance().Map_Init(); }},
        {"MakingHelper.AfterSaveLoad_ValueSet", [] { MakingHelper::Instance().AfterSaveLoad_ValueSet(); }},
        {"MarketManager.Market_Init", [] { MarketManager::Instance().Market_Init(); }},
        {"Main.Loading", [] { platform().scheduler.Start(Instance().Loading(), &Instance()); }},
    };
    return steps;
}

// The end of the loading screen, in this fixed order: music, research state, cards, population and
// efficiency, texts, settings, goods, rivals, objective, journal, events, dialogue runner, policies.
// Each manager's step joins this list at its place in that order.
const std::vector<Main::Step>& Main::LoadingEndSteps() {
    static const std::vector<Step> steps = {
        {"Main.loadingCanvas.SetActive(false), loading = false",
         [] {
             Main& m = Instance();
             if (m.loadingCanvas) m.loadingCanvas->SetActive(false);
             m.loading = false;
         }},
        {"Main.pause while the main menu shows",
         [] {
             engine::Node* menu = ButtonHelper::Instance().MainMenuCanvas;
             Instance().pause = menu && menu->ActiveInHierarchy();
         }},
        {"SoundHelper.BGM_Init", [] { SoundHelper::Instance().BGM_Init(); }},
        {"ResearchHelper.AfterLoad_Init", [] { ResearchHelper::Instance().AfterLoad_Init(); }},
        {"BuildHelper.BuildingResourceUISet", [] { BuildHelper::Instance().BuildingResourceUISet(); }},
        {"ProductionManager.ConsumePopCheck", [] { ProductionManager::Instance().ConsumePopCheck(); }},
        {"ProductionManager.MultiplyCheck", [] { ProductionManager::Instance().MultiplyCheck(); }},
        {"NewGameSetting.Text_Init", [] { NewGameSetting::Instance().Text_Init(); }},
        {"SettingHelper.Setting_Init", [] { SettingHelper::Instance().Setting_Init(); }},
        {"MakingHelper.TextAndUI_Init", [] { MakingHelper::Instance().TextAndUI_Init(); }},
        {"PlayerHelper.SetCorporationInfo", [] { PlayerHelper::Instance().SetCorporationInfo(); }},
        {"GoodsManager.Init_GoodsCreate", [] { GoodsManager::Instance().Init_GoodsCreate(); }},
        {"EventManager.Event_Init(false)", [] { EventManager::Instance().Event_Init(false); }},
        {"Talker.Talker_Init", [] { Talker::Instance().Talker_Init(); }},
        {"PlayerHelper.ResourceUIDisplay", [] { PlayerHelper::Instance().ResourceUIDisplay(); }},
        {"PolicyManager.Policy_Init(false)", [] { PolicyManager::Instance().Policy_Init(false); }},
    };
    return steps;
}

// Puts every manager back to a new company, in this order: the saved game is deleted, the camera
// and the map are cleared, the buildings and goods go, the clock runs at speed 1, and the ledger,
// journal, identity, map, research, market, rivals, events and policies start over. Each manager's
// step joins this list at its place in that order.
const std::vector<Main::Step>& Main::ResetSteps() {
    static const std::vector<Step> steps = {
        {"CameraHelper.CamPositionReset", [] { CameraHelper::Instance().CamPositionReset(); }},
        {"RandomGeneration.TileMapReset", [] { RandomGeneration::Instance().TileMapReset(); }},
        {"BuildHelper.DestroyAllBuilding", [] { BuildHelper::Instance().DestroyAllBuilding(); }},
        {"GoodsManager.DestroyAllGoods", [] { GoodsManager::Instance().DestroyAllGoods(); }},
        {"ButtonHelper.GameSpeedChange(1)", [] { ButtonHelper::Instance().GameSpeedChange(1.0f); }},
        {"ProductionManager.ChangeReset", [] { ProductionManager::Instance().ChangeReset(); }},
        {"PlayerHelper: stocks 0, totalMoney 0, Money SupportFund",
         [] {
             PlayerHelper& ledger = PlayerHelper::Instance();
             for (int i = 0; i < PlayerHelper::NumberOfResource - 1; ++i) ledger.SetItem(i, 0.0f);
             ledger.totalMoney = 0.0f;
             ledger.SetMoney(PlayerHelper::SupportFund);
             ledger.ResourceUIDisplay();
         }},
        {"PlayerHelper: nameString, PlayerNum",
         [] {
             PlayerHelper& ledger = PlayerHelper::Instance();
             ledger.nameString.clear();
             ledger.PlayerNum = 0;
         }},
        {"RandomGeneration: seed, buildingMap, width, height",
         [] {
             RandomGeneration& map = RandomGeneration::Instance();
             map.seed = 0;
             map.buildingMap.reset();
             map.width = map.height = 0;
         }},
        {"ResearchHelper: gunResearchLevel, researchCompleted",
         [] {
             ResearchHelper& research = ResearchHelper::Instance();
             research.gunResearchLevel.clear();
             research.researchCompleted.clear();
         }},
        {"MarketManager: currentOrder.requirement none, Market_Init",
         [] {
             MarketManager& market = MarketManager::Instance();
             market.currentOrder.requirement.clear();
             market.Market_Init();
         }},
        {"GoodsManager.stackIndex = 0", [] { GoodsManager::Instance().stackIndex = 0; }},
        {"Talker.dialogueNum = 0",
         [] {
             Talker& talker = Talker::Instance();
             talker.dialogueNum = 0.0f;
             talker.DialogueReset();
         }},
        {"EventManager.Event_Init(true)", [] { EventManager::Instance().Event_Init(true); }},
        {"BuildHelper.AfterSaveLoad_DifficultySet",
         [] { BuildHelper::Instance().AfterSaveLoad_DifficultySet(); }},
        {"ResearchHelper.AfterSaveLoad_DifficultySet",
         [] { ResearchHelper::Instance().AfterSaveLoad_DifficultySet(); }},
        {"ResearchHelper.AfterLoad_Init", [] { ResearchHelper::Instance().AfterLoad_Init(); }},
        {"BuildHelper.BuildingResourceUISet", [] { BuildHelper::Instance().BuildingResourceUISet(); }},
        {"ProductionManager.ConsumePopCheck", [] { ProductionManager::Instance().ConsumePopCheck(); }},
        {"ProductionManager.MultiplyCheck", [] { ProductionManager::Instance().MultiplyCheck(); }},
        {"MakingHelper.TextAndUI_Init", [] { MakingHelper::Instance().TextAndUI_Init(); }},
        {"GoodsManager.DetailUI_Reset", [] { GoodsManager::Instance().DetailUI_Reset(); }},
        {"GoodsManager: list content width 0, height 65", [] { GoodsManager::Instance().ContentReset(); }},
        {"PolicyManager.Policy_Init(true)", [] { PolicyManager::Instance().Policy_Init(true); }},
    };
    return steps;
}

void Main::Start() {
    Run(StartUpSteps());
}

// The loading screen: "LOADING" with 3, 2, 1, 2 and 3 dots, each for 0.2 s of real time, then
// the rest of the start-up in a fixed order.
engine::Routine Main::Loading() {
    LoadingFirstStep();
    for (int i = 0; i < 5; ++i) {
        ShowLoadingLine(i);
        co_await engine::WaitSeconds(0.2f);
    }
    Run(LoadingEndSteps());
}

void Main::LoadingFirstStep() {
    ButtonHelper::Instance().GameSpeedChange(1.0f);
}

void Main::ShowLoadingLine(int i) {
    if (loadingText) loadingText->SetText("LOADING" + std::string(std::abs(i - 2) + 1, '.'));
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

void Main::ResetGame() {
    Run(ResetSteps());
}

// Writing the game and the records files belongs to the save files; until they exist there is
// nothing to write, and these stay empty.
void Main::SaveData() {}
void Main::SaveRecord() {}

}  // namespace gunworks
