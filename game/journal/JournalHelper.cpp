#include "game/journal/JournalHelper.h"

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/buildings/BuildHelper.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/ledger/IntMeasuring.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

constexpr const char* kObjectivePage = "/InGameCanvas/Body/BottomPanel/JournalPanel/Pages/ObjectivePage";
constexpr int kMoneyCue = 7;
constexpr int kWarningCue = 8;
constexpr int kDefeatCue = 9;
constexpr int kVictoryCue = 12;
// The dialogue that announces objective k + 1 is 18 + k; the one after the last debt is 22.
constexpr int kFirstDebtDialogue = 18;
constexpr int kFinalDialogue = 22;
// Remaining time at or under this shows in red.
constexpr float kRedSeconds = 30.0f;

const std::string& Entry(const std::vector<std::string>& list, int n) {
    static const std::string none;
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : none;
}

const std::string& Content(int n) {
    return Entry(TextHelper::Instance().String_Content, n);
}

std::string ReplaceFirst(std::string text, char mark, const std::string& value) {
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 1, value);
    return text;
}

void SetText(engine::Label* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

// The number of rival companies chosen for this game; they join with their own manager, and until
// then a game has none.
int32_t NumberOfRivals() {
    return 0;
}

void Notice(const std::string& text, int popUp) {
    AlarmHelper::Instance().NoticeCreate(text, popUp);
}

}  // namespace

void JournalHelper::Bind(engine::Binder& b) {
    const std::string page = kObjectivePage;
    ObjectiveInfo_Text = &b.Need<engine::Label>(page + "/Info");
    earlyRepayButton = &b.Need<engine::Node>(page + "/EarlyRepayButton");
    b.Wire(page + "/EarlyRepayButton", [this] { EarlyRepay(); });
    ObjectivePanel_Text =
        &b.Need<engine::Label>("/InGameCanvas/Body/BottomPanel/MapPanel/ObjectivePanel/Text");

    const std::string warning = "/InGameCanvas/EarlyRepayWarningPanel";
    earlyRapayWarning_Panel = &b.Need<engine::Node>(warning);
    b.Wire(warning + "/PayButton", [this] { EalyRepay_Warning_Okay(true); });
    b.Wire(warning + "/CancelButton", [this] { EalyRepay_Warning_Okay(false); });

    gameOver_MailText = &b.Need<engine::Label>("/InGameCanvas/GameOverPanel/Letter/MailText");
    gameOver_Score = &b.Need<engine::Label>("/InGameCanvas/GameOverPanel/Score");
    win_MailText = &b.Need<engine::Label>("/InGameCanvas/GameWinPanel/Letter/MailText");
    win_Score = &b.Need<engine::Label>("/InGameCanvas/GameWinPanel/Score");

    b.Console()
        .ReadOnly("Defeated_WarningTime_CoolDown", [] { return Defeated_WarningTime_CoolDown; })
        .ReadOnly("LastDebtTime", [] { return LastDebtTime; })
        .Field("DebtsObjective", DebtsObjective)
        .Field("playtime", playtime)
        .Field("objective_time_stack", objective_time_stack)
        .Field("gameWin", gameWin)
        .Field("win_Score", win_Score)
        .Field("win_MailText", win_MailText)
        .Field("gameOver", gameOver)
        .Field("gameOver_MailText", gameOver_MailText)
        .Field("gameOver_Score", gameOver_Score)
        .Field("defeated_WarningTime", defeated_WarningTime)
        .Field("youCanWinTime", youCanWinTime)
        .Field("currentObjective", currentObjective)
        .Field("earlyRepayButton", earlyRepayButton)
        .Field("earlyRapayWarning_Panel", earlyRapayWarning_Panel)
        .Field("tutorialHide", tutorialHide)
        .Field("ObjectiveInfo_Text", ObjectiveInfo_Text)
        .Field("ObjectivePanel_Text", ObjectivePanel_Text)
        .Field("game_start_num", game_start_num)
        .Field("playRecords", playRecords)
        .Operation("Objective_New", [this] { Objective_New(); })
        .Operation("DebtsRepay", [this] { DebtsRepay(); })
        .Operation("EarlyRepay", [this] { EarlyRepay(); })
        .Operation("EalyRepay_Warning_Okay", [this](bool pay) { EalyRepay_Warning_Okay(pay); })
        .Operation("CashDefeated_Warning", [this] { CashDefeated_Warning(); })
        .Operation("YouCanWin_Warning", [this] { YouCanWin_Warning(); })
        .Operation("Notice_CoolDownReset", [this] { Notice_CoolDownReset(); })
        .Operation("ObjectiveInit", [this] { ObjectiveInit(); })
        .Operation("ObjectiveReset", [this] { ObjectiveReset(); })
        .Operation("ObjectiveInfoSet", [this] { ObjectiveInfoSet(); })
        .Operation("DeadLineComing", [this](float syncTime) { DeadLineComing(syncTime); })
        .Operation("GameOver", [this] { GameOver(); })
        .Operation("WinGame", [this] { WinGame(); })
        .Operation("GetScore", [] { return GetScore(); })
        .Operation("WinORLose_SubFunction", [this](bool win) { return WinORLose_SubFunction(win); })
        .Operation("TextTimeShow", [](std::string str) { return TextTimeShow(str); })
        .Operation("ScoreInfoSet", [this] { ScoreInfoSet(); })
        .Operation("LanguageSet_UI", [this](bool init) { LanguageSet_UI(init); })
        .Operation("PlayerInfoRefresh", [this](bool init) { PlayerInfoRefresh(init); })
        .Operation("PlayerInfoSet", [this] { return PlayerInfoSet(); })
        .Operation("OwnedBuildingInfoRefresh", [this] { OwnedBuildingInfoRefresh(); })
        .Operation("OwnedBuildingInfoSet", [this] { return OwnedBuildingInfoSet(); })
        .Operation("MoneyInfoSet", [this] { MoneyInfoSet(); })
        .Operation("DifficultyInfoSet", [this] { DifficultyInfoSet(); })
        .Operation("PlayTimeInfoSet", [this] { PlayTimeInfoSet(); })
        .Operation("DifficulyTextAppend",
                   [](std::string text, int32_t standard) {
                       DifficulyTextAppend(text, standard);
                       return text;
                   })
        .Operation("Record_Init_Create", [this] { Record_Init_Create(); })
        .Operation("RecordingsUIReset", [this] { RecordingsUIReset(); })
        .Operation("RecordingsOrderChange", [this](int32_t sort) { RecordingsOrderChange(sort); });
}

void JournalHelper::Start() {
    SetActive(earlyRapayWarning_Panel, false);
}

void JournalHelper::Update(float frameSeconds) {
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    // Play time is real time: it also runs while the clock stands at speed 0.
    playtime += frameSeconds;
    if (main.gameSpeed <= 0.0f) return;
    const float dt = frameSeconds * main.gameSpeed;
    if (defeated_WarningTime >= 0.0f) {
        defeated_WarningTime += dt;
        if (defeated_WarningTime >= Defeated_WarningTime_CoolDown) defeated_WarningTime = -1.0f;
    }
    // The can-win notice is not re-armed here: it shows once until the next start-up or new game.
    if (youCanWinTime >= 0.0f) youCanWinTime += dt;
}

void JournalHelper::Objective_New() {
    const int32_t n = objective_time_stack;
    if (n < 0 || n >= static_cast<int32_t>(DebtsObjective.size())) return;  // the chain has four debts
    objective_time_stack = n + 1;
    Talker::Instance().DialogueStart(static_cast<float>(kFirstDebtDialogue + n), false);
    int32_t debts = DebtsObjective[static_cast<size_t>(n)];
    if (NumberOfRivals() == 2) debts = engine::Truncate(static_cast<float>(debts) * 0.8f);
    currentObjective.debts = debts;
    currentObjective.deadline = DebtTime;
    ObjectiveInfoSet();
    Notice(Content(38), AlarmHelper::kPopUpNone);
}

void JournalHelper::DeadLineComing(float syncTime) {
    if (currentObjective.deadline <= 0.0f || Main::Instance().gameSpeed <= 0.0f) return;
    currentObjective.deadline -= syncTime;
    if (currentObjective.deadline <= 0.0f) DebtsRepay();
    ObjectiveInfoSet();
}

void JournalHelper::DebtsRepay() {
    PlayerHelper& ledger = PlayerHelper::Instance();
    const int32_t debts = currentObjective.debts;
    ledger.SetMoney(ledger.Money() - static_cast<float>(debts));
    Notice(ReplaceFirst(Content(37), '@', IntMeasuring::IntConversion(-debts)), AlarmHelper::kPopUpNone);
    ledger.ResourceUIDisplay();
    SoundHelper::Instance().PlayOnce(kMoneyCue, 1.0f);
    if (gameOver) return;
    if (objective_time_stack >= LastDebtTime)
        Talker::Instance().DialogueStart(static_cast<float>(kFinalDialogue), false);
    else
        Objective_New();
}

void JournalHelper::EarlyRepay() {
    if (currentObjective.deadline <= 0.0f) return;
    if (!(PlayerHelper::Instance().Money() > static_cast<float>(currentObjective.debts))) return;
    if (objective_time_stack < LastDebtTime) {
        ButtonHelper::Instance().GameSpeedChange(0.0f);
        SetActive(earlyRapayWarning_Panel, true);
        return;
    }
    DebtsRepay();
    ObjectiveInfoSet();
}

void JournalHelper::EalyRepay_Warning_Okay(bool pay) {
    // The panel's buttons live only while it shows; a press without it (a script) pays nothing.
    const bool asked = earlyRapayWarning_Panel && earlyRapayWarning_Panel->ActiveSelf();
    if (pay && asked) {
        DebtsRepay();
        ObjectiveInfoSet();
    }
    SetActive(earlyRapayWarning_Panel, false);
}

bool JournalHelper::InGameShown() {
    const engine::Node* canvas = ButtonHelper::Instance().InGameCanvas;
    return canvas && canvas->ActiveInHierarchy();
}

void JournalHelper::CashDefeated_Warning() {
    if (defeated_WarningTime != -1.0f || !InGameShown()) return;
    SoundHelper::Instance().PlayOnce(kWarningCue, 1.0f);
    defeated_WarningTime = 0.0f;
    Notice(Content(33), AlarmHelper::kPopUpNone);
}

void JournalHelper::YouCanWin_Warning() {
    if (youCanWinTime != -1.0f || !InGameShown()) return;
    SoundHelper::Instance().PlayOnce(kWarningCue, 1.0f);
    youCanWinTime = 0.0f;
    Notice(Content(50), AlarmHelper::kPopUpJournal);
}

void JournalHelper::Notice_CoolDownReset() {
    defeated_WarningTime = -1.0f;
    youCanWinTime = -1.0f;
}

void JournalHelper::ObjectiveInit() {
    if (currentObjective.debts <= 0) currentObjective = Objective(-1.0f, -1);
}

void JournalHelper::ObjectiveReset() {
    currentObjective = Objective(-1.0f, -1);
    objective_time_stack = 0;
    ObjectiveInfoSet();
}

void JournalHelper::ObjectiveInfoSet() {
    const bool has = currentObjective.debts > 0;
    if (!has) {
        SetText(ObjectiveInfo_Text,
                "<size=110%><#DEFF21><" + Content(29) + "></color></size>\n" + Content(16));
        SetText(ObjectivePanel_Text, Content(43));
    } else {
        const float t = currentObjective.deadline;
        const bool red = t <= kRedSeconds;
        const std::string time = engine::FormatMinutesSeconds(static_cast<double>(t));
        const std::string amount = IntMeasuring::IntConversion(currentObjective.debts);
        std::string heading = objective_time_stack > LastDebtTime - 1
                                  ? "<size=115%><#FF8E62><" + Content(47) + " "
                                  : std::string("<size=110%><#DEFF21><");
        heading += Content(29) + "></color></size>\n";
        std::string body = ReplaceFirst(Content(36), '@', amount);
        body += red ? "\n<#FF0011>(" : "\n(";
        body += time;
        body += red ? ")</color>" : ")";
        SetText(ObjectiveInfo_Text, heading + body);
        SetText(ObjectivePanel_Text, Content(29) + "  <sprite index=6>" + amount +
                                         (red ? " <#FF0011>(" : " (") + time + (red ? ")</color>" : ")"));
    }
    SetActive(earlyRepayButton, has);

    // The objective box on the map shows only while there is an objective.
    ButtonHelper& buttons = ButtonHelper::Instance();
    if (buttons.hasObjective != has) {
        buttons.hasObjective = has;
        const bool mapView = !buttons.panels.empty() && buttons.panels[0]->ActiveSelf();
        buttons.ObjectivePanelShow(mapView);
    }
}

int32_t JournalHelper::GetScore() {
    const float money = static_cast<float>(engine::RoundHalfEven(PlayerHelper::Instance().totalMoney));
    return engine::RoundHalfEven(NewGameSetting::Instance().totalDifficulty * money * 0.01f);
}

void JournalHelper::GameOver() {
    if (gameOver || gameWin) return;
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    const std::string score = WinORLose_SubFunction(false);
    SoundHelper::Instance().PlayOnce(kDefeatCue, 1.0f);
    gameOver = true;
    SetText(gameOver_MailText, TextTimeShow(Entry(TextHelper::Instance().String_SceneDialogue, 1)));
    SetText(gameOver_Score, score);
    SetActive(ButtonHelper::Instance().gameOverPanel, true);
}

void JournalHelper::WinGame() {
    if (gameWin) return;
    const std::string score = WinORLose_SubFunction(true);
    SoundHelper::Instance().PlayOnce(kVictoryCue, 1.0f);
    gameWin = true;
    SetText(win_MailText, TextTimeShow(Entry(TextHelper::Instance().String_SceneDialogue, 2)));
    SetText(win_Score, score);
    SetActive(ButtonHelper::Instance().gameWinPanel, true);
}

std::string JournalHelper::WinORLose_SubFunction(bool win) {
    SoundHelper::Instance().BGM_Mute();
    Main::Instance().pause = true;
    BuildHelper::Instance().TouchBuildingReset();
    const int32_t score = GetScore();
    const PlayerHelper& ledger = PlayerHelper::Instance();
    RecordNew(ledger.nameString, ledger.PlayerNum, NumberOfRivals(), score, win, platform().clock.LocalNow(),
              static_cast<int32_t>(playRecords.size()) + 1, playtime);
    return "<#FFB41C>" + Content(4) + " " + Content(27) + "(" +
           engine::FormatFixed(NewGameSetting::Instance().totalDifficulty, 0) +
           "%)</color> : " + std::to_string(score);
}

void JournalHelper::RecordNew(const std::string& companyName, int32_t logoNum, int32_t difficulty,
                              int32_t score, bool clear, const engine::LocalDateTime& date, int32_t index,
                              float playTime) {
    playRecords.push_back({companyName, logoNum, difficulty, score, clear, date, index, playTime});
}

void JournalHelper::ScoreInfoSet() {}
void JournalHelper::LanguageSet_UI(bool) {}
void JournalHelper::PlayerInfoRefresh(bool) {}
std::string JournalHelper::PlayerInfoSet() {
    return {};
}
void JournalHelper::OwnedBuildingInfoRefresh() {}
std::string JournalHelper::OwnedBuildingInfoSet() {
    return {};
}
void JournalHelper::MoneyInfoSet() {}
void JournalHelper::DifficultyInfoSet() {}
void JournalHelper::PlayTimeInfoSet() {}
void JournalHelper::DifficulyTextAppend(std::string&, int32_t) {}
void JournalHelper::Record_Init_Create() {}
void JournalHelper::RecordCreate_Base(const PlayRecord&) {}
void JournalHelper::RecordingsUIReset() {}
void JournalHelper::RecordingsOrderChange(int32_t) {}

std::string JournalHelper::TextTimeShow(const std::string& str) {
    const engine::Culture culture =
        engine::CultureFromLocaleName(platform().systemLanguage) == engine::Culture::Korean ||
                platform().systemLanguage == "Korean"
            ? engine::Culture::Korean
            : engine::Culture::EnglishUS;
    return ReplaceFirst(str, '$', engine::FormatTime12(platform().clock.LocalNow(), culture));
}

}  // namespace gunworks
