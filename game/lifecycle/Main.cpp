#include "game/lifecycle/Main.h"

#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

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
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/making/MakingHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/rivals/RivalHelper.h"
#include "game/saves/AutosaveHelper.h"
#include "game/stats/StatsHelper.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CameraHelper.h"
#include "game/ui/IPhoneX_SafeArea.h"
#include "game/ui/NoticeHistory.h"
#include "game/ui/SettingHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

// The notice that a save file could not be read (the text list's entry for it).
constexpr size_t kSaveProblemNotice = 52;
// The notice that a save could not be written.
constexpr size_t kSaveFailureNotice = 53;

// A main file that did not load is moved to NAME.damaged, replacing an older one: kept for a look,
// but out of the way, so that the next save does not make it the backup over a good one.
void SetAside(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::filesystem::path aside = file;
    aside += ".damaged";
    std::filesystem::rename(file, aside, ec);
    if (ec) problems.push_back(fmt::format("cannot set {} aside: {}", file.string(), ec.message()));
}

// Reads `record` from `container`; on a fall-back says what happened and sets the bad file aside.
// True when something was loaded.
template <class Record>
bool LoadInto(const engine::SaveContainer& container, Record& record, std::vector<std::string>& problems) {
    Record loaded{};
    const auto result = container.Read([&](std::string_view payload, std::string* why) {
        return engine::BinaryReader::Read(payload, loaded, why);
    });
    if (!result.message.empty()) {
        problems.push_back(result.message);
        SetAside(container.File(), problems);
    }
    if (result.source == engine::SaveContainer::Source::Nothing) return false;
    record = std::move(loaded);
    return true;
}

}  // namespace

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
        .Field("saveProblems", saveProblems)
        .Field("saveProblemNoticed", saveProblemNoticed)
        .Field("gameSaveFailing", gameSaveFailing)
        .Field("recordSaveFailing", recordSaveFailing)
        .Field("saveFailureNotices", saveFailureNotices)
        .Operation("VersionTextShow", [this] { VersionTextShow(); })
        .Operation("ResetGame", [this] { ResetGame(); })
        .Operation("ReloadGame", [this] { ReloadGame(); })
        .Operation("SaveData", [this] { SaveData(); })
        .Operation("SaveRecord", [this] { SaveRecord(); })
        .Operation("LoadData", [this] { LoadData(); })
        .Operation("LoadRecord", [this] { LoadRecord(); })
        .Operation("DeleteData", [this] { DeleteData(); })
        .Operation("DeleteRecord", [this] { DeleteRecord(); });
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
        {"IPhoneX_SafeArea.Bool_Init", [] { IPhoneX_SafeArea::Instance().Bool_Init(); }},
        {"IPhoneX_SafeArea.SetIPhoneX", [] { IPhoneX_SafeArea::Instance().SetIPhoneX(); }},
        {"SettingHelper.UiScale_Init", [] { SettingHelper::Instance().UiScale_Init(); }},
        {"Main.LoadRecord", [] { Instance().LoadRecord(); }},
        {"Main.LoadData", [] { Instance().LoadData(); }},
        {"TextHelper.Text_Init", [] { TextHelper::Instance().Text_Init(); }},
        {"PolicyManager.Policy_IconSet", [] { PolicyManager::Instance().Policy_IconSet(); }},
        {"JournalHelper.Record_Init_Create", [] { JournalHelper::Instance().Record_Init_Create(); }},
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
        {"RivalHelper.CreateRiveal", [] { RivalHelper::Instance().CreateRiveal(); }},
        {"JournalHelper.ObjectiveInit", [] { JournalHelper::Instance().ObjectiveInit(); }},
        {"JournalHelper.LanguageSet_UI(true)", [] { JournalHelper::Instance().LanguageSet_UI(true); }},
        {"EventManager.Event_Init(false)", [] { EventManager::Instance().Event_Init(false); }},
        {"Talker.Talker_Init", [] { Talker::Instance().Talker_Init(); }},
        {"PlayerHelper.ResourceUIDisplay", [] { PlayerHelper::Instance().ResourceUIDisplay(); }},
        {"JournalHelper.Notice_CoolDownReset", [] { JournalHelper::Instance().Notice_CoolDownReset(); }},
        {"PolicyManager.Policy_Init(false)", [] { PolicyManager::Instance().Policy_Init(false); }},
        {"PolicyManager.PolicyAllTextRefresh", [] { PolicyManager::Instance().PolicyAllTextRefresh(); }},
        {"StatsHelper.LanguageRefresh", [] { StatsHelper::Instance().LanguageRefresh(); }},
        {"Main: notice of a save file that could not be read",
         [] {
             Main& m = Instance();
             if (m.saveProblems.empty() || m.saveProblemNoticed) return;
             m.saveProblemNoticed = true;
             const auto& content = TextHelper::Instance().String_Content;
             if (content.size() > kSaveProblemNotice)
                 AlarmHelper::Instance().NoticeCreate(NoticeLine::FromEntry(kSaveProblemNotice),
                                                      AlarmHelper::kPopUpNone, AlarmHelper::kFromMenu);
         }},
        {"AutosaveHelper.PanelShow when the saved game was damaged and there are autosaves",
         [] {
             AutosaveHelper& autosaves = AutosaveHelper::Instance();
             if (!autosaves.damaged) return;
             autosaves.Refresh();
             if (!autosaves.lines.empty() && autosaves.panel) autosaves.panel->SetActive(true);
         }},
    };
    return steps;
}

// Puts every manager back to a new company, in this order: the saved game is deleted, the camera
// and the map are cleared, the buildings and goods go, the clock runs at speed 1, and the ledger,
// journal, identity, map, research, market, rivals, events and policies start over. Each manager's
// step joins this list at its place in that order.
const std::vector<Main::Step>& Main::ResetSteps() {
    static const std::vector<Step> steps = {
        {"Main.DeleteData", [] { Instance().DeleteData(); }},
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
        {"JournalHelper.playtime = 0, MoneyInfoSet",
         [] {
             JournalHelper::Instance().playtime = 0.0f;
             JournalHelper::Instance().MoneyInfoSet();
         }},
        {"JournalHelper: gameOver, gameWin = false",
         [] {
             JournalHelper& journal = JournalHelper::Instance();
             journal.gameOver = false;
             journal.gameWin = false;
         }},
        {"NoticeHistory.Clear", [] { NoticeHistory::Instance().Clear(); }},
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
        {"RivalHelper.RivalReset", [] { RivalHelper::Instance().RivalReset(); }},
        {"GoodsManager.stackIndex = 0", [] { GoodsManager::Instance().stackIndex = 0; }},
        {"JournalHelper.Notice_CoolDownReset", [] { JournalHelper::Instance().Notice_CoolDownReset(); }},
        {"JournalHelper.ObjectiveReset", [] { JournalHelper::Instance().ObjectiveReset(); }},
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
        {"StatsHelper.Reset", [] { StatsHelper::Instance().Reset(); }},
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

void Main::ReloadGame() {
    loading = true;
    pause = true;
    const auto& steps = StartUpSteps();
    auto it = steps.begin();
    while (it != steps.end() && std::string_view(it->name) != "Main.LoadData") ++it;
    for (; it != steps.end(); ++it) it->run();
}

void Main::SaveProblem(std::string what) {
    fmt::print(stderr, "save: {}\n", what);
    saveProblems.push_back(std::move(what));
}

// A failure is logged and noticed at the first save of a run of failures only, so a full phone that
// saves at every menu neither floods the player with notices nor grows the problem list.
void Main::SaveWritten(bool& failing, bool written, const std::string& what) {
    if (written) {
        failing = false;
        return;
    }
    if (failing) return;
    const bool alreadyTold = gameSaveFailing || recordSaveFailing;
    failing = true;
    SaveProblem(what);
    if (alreadyTold) return;
    ++saveFailureNotices;
    const auto& content = TextHelper::Instance().String_Content;
    if (content.size() > kSaveFailureNotice)
        AlarmHelper::Instance().NoticeCreate(NoticeLine::FromEntry(kSaveFailureNotice),
                                             AlarmHelper::kPopUpNone, AlarmHelper::kFromMenu);
}

void Main::SaveData() {
    std::string error;
    auto file = GameFile(platform().dataDir, &error);
    bool written = false;
    if (file) {
        PlayerData data;
        SaveSections::Capture(data);
        // The file about to be replaced joins the autosaves first, when it is good.
        AutosaveHelper::Instance().BeforeSave();
        written = file->Save(data, &error);
        if (written) AutosaveHelper::Instance().Saved(data);
    }
    SaveWritten(gameSaveFailing, written, "the game is not saved: " + error);
}

void Main::SaveRecord() {
    std::string error;
    auto file = RecordFile(platform().dataDir, &error);
    bool written = false;
    if (file) {
        RecordData data;
        SaveSections::Capture(data);
        written = file->Save(data, &error);
    }
    SaveWritten(recordSaveFailing, written, "the records are not saved: " + error);
}

// A file that is missing, or that neither it nor its backup can give, loads nothing: the game starts
// with no game in progress (or no records), as on a first run.
void Main::LoadData() {
    std::string error;
    auto file = GameFile(platform().dataDir, &error);
    if (!file) return SaveProblem("the saved game is not read: " + error);
    PlayerData data;
    std::vector<std::string> problems;
    bool loaded = LoadInto(*file, data, problems);
    // A current file that did not load whole (its backup may have) is offered the autosaves on the
    // main menu; with no backup either, the newest good autosave is loaded.
    AutosaveHelper& autosaves = AutosaveHelper::Instance();
    autosaves.damaged = !problems.empty();
    autosaves.restoredSlot = -1;
    if (!loaded && autosaves.damaged) loaded = autosaves.FallBack(data);
    for (std::string& p : problems) saveProblems.push_back(std::move(p));
    if (loaded) SaveSections::Restore(data);
}

void Main::LoadRecord() {
    std::string error;
    auto file = RecordFile(platform().dataDir, &error);
    if (!file) return SaveProblem("the records are not read: " + error);
    RecordData data;
    std::vector<std::string> problems;
    const bool loaded = LoadInto(*file, data, problems);
    for (std::string& p : problems) saveProblems.push_back(std::move(p));
    if (loaded) SaveSections::Restore(data);
}

void Main::DeleteData() {
    std::string error;
    auto file = GameFile(platform().dataDir, &error);
    if (!file || !file->Delete(&error)) SaveProblem("the saved game is not deleted: " + error);
}

void Main::DeleteRecord() {
    std::string error;
    auto file = RecordFile(platform().dataDir, &error);
    if (!file || !file->Delete(&error)) SaveProblem("the records are not deleted: " + error);
}

}  // namespace gunworks
