/*
 * Runs the company's journal: the chain of debts, the win or loss of a game, the company page and
 * the list of past games. A debt starts in Objective_New, runs down in DeadLineComing and is paid
 * in DebtsRepay, which then starts the next. The company page's text setters, apart from the play
 * time's, mark the page dirty, and Update has it measured again while it is visible. A finished
 * game goes through WinORLose_SubFunction into playRecords, from which the list entries are made
 * and sorted. Bind has to come first, as it finds the labels and nodes the rest writes to.
 */
#include "game/journal/JournalHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/RichText.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/journal/Recording.h"
#include "game/ledger/IntMeasuring.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/research/ResearchHelper.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

constexpr const char* kObjectivePage = "/InGameCanvas/Body/BottomPanel/JournalPanel/Pages/ObjectivePage";
constexpr const char* kCompanyPage = "/InGameCanvas/Body/BottomPanel/JournalPanel/Pages/CompanyPage/Sections";
constexpr const char* kRecordPanel = "/MainMenuCanvas/RecordPanel";
constexpr int kMoneyCue = 7;
constexpr int kWarningCue = 8;
constexpr int kDefeatCue = 9;
constexpr int kVictoryCue = 12;
// The word on the victory panel's title, also the records' mark of a won game.
constexpr int kVictoryWord = 57;
// The dialogue that announces objective k + 1 is 18 + k; the one after the last debt is 22.
constexpr int kFirstDebtDialogue = 18;
constexpr int kFinalDialogue = 22;
// Remaining time at or under this shows in red.
constexpr float kRedSeconds = 30.0f;

// A number outside the list gives a reference to one static empty string, so the reference stays
// valid and a missing text simply shows as nothing.
const std::string& Entry(const std::vector<std::string>& list, int n) {
    static const std::string none;
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : none;
}

const std::string& Content(int n) {
    return Entry(TextHelper::Instance().String_Content, n);
}

// Only the first mark is replaced, and the inserted value is not searched again, so a mark inside
// it stays as it is.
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

// This count has three uses here: two rivals lower the debts in Objective_New, the number is
// stored as a record's difficulty, and DifficulyTextAppend turns it into a word.
int32_t NumberOfRivals() {
    return RivalHelper::Instance().NumberOfRiveals;
}

// Entry `entry` of the Content list, its first "@" replaced by `arg`. Every notice of the journal is
// about the company's debts and money: the notice history opens the journal for it.
void Notice(int32_t entry, int popUp, std::string arg = {}) {
    AlarmHelper::Instance().NoticeCreate(NoticeLine::FromEntry(entry, std::move(arg)), popUp,
                                         AlarmHelper::kFromJournal);
}

// The records list's entries as the console lists them, in displayed order now.
class RecordingsBinding final : public engine::Binding {
  public:
    // Keeps a plain pointer, so the binding must not be used after the journal is gone.
    explicit RecordingsBinding(const JournalHelper* journal) : journal_(journal) {}
    std::string TypeName() const override { return "record entry list"; }
    std::optional<size_t> Count() const override { return journal_->Recordings().size(); }
    engine::BindingPtr Index(int64_t i) const override {
        const size_t n = journal_->Recordings().size();
        if (i < 0 || static_cast<uint64_t>(i) >= n)
            throw engine::ConsoleError("an entry from 0 to " + std::to_string(static_cast<int64_t>(n) - 1),
                                       std::to_string(i));
        const JournalHelper* journal = journal_;
        const size_t at = static_cast<size_t>(i);
        // Looks the entry up again on each use instead of keeping its pointer. The list may be
        // rebuilt or sorted in between: the binding then gives whatever entry stands at that place
        // now, or null if the list has become shorter.
        return engine::console_detail::Bind<Recording>([journal, at]() -> Recording* {
            const auto entries = journal->Recordings();
            return at < entries.size() ? entries[at] : nullptr;
        });
    }

  private:
    const JournalHelper* journal_;
};

}  // namespace

void JournalHelper::Bind(engine::Binder& b) {
    const std::string page = kObjectivePage;
    ObjectiveInfo_Text = &b.Need<engine::Label>(page + "/Info");
    earlyRepayButton = &b.Need<engine::Node>(page + "/EarlyRepayButton");
    b.Wire(page + "/EarlyRepayButton", [this] { EarlyRepay(); });
    ObjectivePanel_Text =
        &b.Need<engine::Label>("/InGameCanvas/Body/BottomPanel/MapPanel/ObjectivePanel/Text");
    // Forgets what the earlier labels showed. Otherwise ObjectiveInfoSet could find its key
    // unchanged and leave the newly found labels without text.
    shownObjective_ = ObjectiveShown{};

    const std::string warning = "/InGameCanvas/EarlyRepayWarningPanel";
    earlyRapayWarning_Panel = &b.Need<engine::Node>(warning);
    b.Wire(warning + "/PayButton", [this] { EalyRepay_Warning_Okay(true); });
    b.Wire(warning + "/CancelButton", [this] { EalyRepay_Warning_Okay(false); });

    gameOver_MailText = &b.Need<engine::Label>("/InGameCanvas/GameOverPanel/Letter/MailText");
    gameOver_Score = &b.Need<engine::Label>("/InGameCanvas/GameOverPanel/Score");
    win_MailText = &b.Need<engine::Label>("/InGameCanvas/GameWinPanel/Letter/MailText");
    win_Score = &b.Need<engine::Label>("/InGameCanvas/GameWinPanel/Score");

    const std::string company = kCompanyPage;
    companyPage_ = &b.Need<engine::ScrollView>(company);
    companySections_ = b.Children(company + "/Content", "journal-section");
    logoImage = &b.Need<engine::Image>(company + "/Content/Player/Logo");
    PlayerInfo_Text = &b.Need<engine::Label>(company + "/Content/Player/Info");
    PlayerInfo_Text_Default = &b.Need<engine::Label>(company + "/Content/Player/Name");
    MoneyInfo_Text = &b.Need<engine::Label>(company + "/Content/Money/Info");
    ScoreInfo_Text = &b.Need<engine::Label>(company + "/Content/Score/Info");
    PlayTimeInfo_Text = &b.Need<engine::Label>(company + "/Content/PlayTime/Info");
    OwnedBuildingInfo_Text = &b.Need<engine::Label>(company + "/Content/Buildings/Info");
    DifficultyInfo_Text = &b.Need<engine::Label>(company + "/Content/Difficulty/Info");

    const std::string records = kRecordPanel;
    scroll = &b.Need<engine::ScrollView>(records + "/List");
    recordParent = scroll->Content();
    const std::vector<engine::Node*> sorts = b.Children(records + "/Sort", "record-sort");
    // The position of a button becomes its sort key, so a missing or extra button would shift the
    // keys; the layout is refused instead.
    if (sorts.size() != 3)
        throw engine::BindError("JournalHelper: layout needs three sort buttons tagged record-sort under " +
                                records + "/Sort (score, date, victory), found " +
                                std::to_string(sorts.size()));
    // Keys follow the layout order: 0 sorts by score, 1 by date and 2 by victory, as
    // RecordingsOrderChange expects. The index is captured by value because the loop variable is
    // gone when a button is pressed.
    for (size_t i = 0; i < sorts.size(); ++i)
        b.Wire(sorts[i]->Path(), [this, i] { RecordingsOrderChange(static_cast<int32_t>(i)); });
    b.AddBinding("recordings", [this] { return std::make_unique<RecordingsBinding>(this); });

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
        .Field("logoImage", logoImage)
        .Field("PlayerInfo_Text", PlayerInfo_Text)
        .Field("PlayerInfo_Text_Default", PlayerInfo_Text_Default)
        .Field("MoneyInfo_Text", MoneyInfo_Text)
        .Field("OwnedBuildingInfo_Text", OwnedBuildingInfo_Text)
        .Field("DifficultyInfo_Text", DifficultyInfo_Text)
        .Field("PlayTimeInfo_Text", PlayTimeInfo_Text)
        .Field("ScoreInfo_Text", ScoreInfo_Text)
        .Field("recordParent", recordParent)
        .Field("scroll", scroll)
        .Field("currentSort", currentSort)
        .Field("sortReversing", sortReversing)
        .ReadOnly("recordListHeight", [this] { return recordParent ? recordParent->rect.size.y : 0.0f; })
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
                       // The method writes into its argument, so the console works on its own copy
                       // and gets that back.
                       DifficulyTextAppend(text, standard);
                       return text;
                   })
        .Operation("Record_Init_Create", [this] { Record_Init_Create(); })
        .Operation("RecordingsUIReset", [this] { RecordingsUIReset(); })
        .Operation("RecordingsOrderChange", [this](int32_t sort) { RecordingsOrderChange(sort); })
        .Operation("RecordNew", [this](std::string companyName, int32_t logoNum, int32_t difficulty,
                                       int32_t score, bool clear, int32_t year, int32_t month, int32_t day,
                                       int32_t hour, int32_t minute, float playTime) {
            // The seconds are set to 0, and the index is the next free number, as for a game that
            // really ended.
            RecordNew(companyName, logoNum, difficulty, score, clear,
                      engine::LocalDateTime{year, month, day, hour, minute, 0},
                      static_cast<int32_t>(playRecords.size()) + 1, playTime);
        });
    BindCutScenes(b);
}

void JournalHelper::Start() {
    SetActive(earlyRapayWarning_Panel, false);
}

// Works with two kinds of time: the play time follows real seconds, while the notice timers follow
// the game clock. It has to be called once a frame with the real length of that frame.
void JournalHelper::Update(float frameSeconds) {
    // Comes before the loading and pause test so that the company page is still laid out while the
    // game is paused.
    LayoutCompanyPage();
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    // Play time is real time: it also runs while the clock stands at speed 0.
    playtime += frameSeconds;
    PlayTimeInfoSet();
    if (main.gameSpeed <= 0.0f) return;
    // Real time scaled to game time: a frame of 0.02 s at speed 2 counts as 0.04 s.
    const float dt = frameSeconds * main.gameSpeed;
    // The timer is -1 while the cash warning may be given, and counts up from 0 after one was
    // given. On reaching the cooldown it goes back to exactly -1, the value that
    // CashDefeated_Warning compares with.
    if (defeated_WarningTime >= 0.0f) {
        defeated_WarningTime += dt;
        if (defeated_WarningTime >= Defeated_WarningTime_CoolDown) defeated_WarningTime = -1.0f;
    }
    // The can-win notice is not re-armed here: it shows once until the next start-up or new game.
    if (youCanWinTime >= 0.0f) youCanWinTime += dt;
}

// Hands out the next debt of the chain with its dialogue, a fresh deadline and a notice. Once all
// entries of DebtsObjective are used it does nothing, and the current objective stays as it is.
void JournalHelper::Objective_New() {
    const int32_t n = objective_time_stack;
    if (n < 0 || n >= static_cast<int32_t>(DebtsObjective.size())) return;  // the chain has four debts
    // From here on the stack counts the debts handed out, the running one included: it is 1 during
    // the first debt. That is why other methods recognise the last debt by a stack that has
    // reached LastDebtTime.
    objective_time_stack = n + 1;
    Talker::Instance().DialogueStart(static_cast<float>(kFirstDebtDialogue + n), false);
    int32_t debts = DebtsObjective[static_cast<size_t>(n)];
    // With two rivals a debt is 80 percent of its listed value, cut to a whole number: 1001
    // becomes 800.8 and then 800.
    if (NumberOfRivals() == 2) debts = engine::Truncate(static_cast<float>(debts) * 0.8f);
    currentObjective.debts = debts;
    currentObjective.deadline = DebtTime;
    ObjectiveInfoSet();
    Notice(38, AlarmHelper::kPopUpNone);
}

// Takes the given time off the deadline while a debt is running and the clock moves. A deadline of
// 0 or less means that nothing is running, which also keeps the -1 of an empty objective from
// counting further down.
void JournalHelper::DeadLineComing(float syncTime) {
    if (currentObjective.deadline <= 0.0f || Main::Instance().gameSpeed <= 0.0f) return;
    currentObjective.deadline -= syncTime;
    // Paying may replace the current objective with the next debt and a full deadline, so the
    // texts are refreshed after it and not before.
    if (currentObjective.deadline <= 0.0f) DebtsRepay();
    ObjectiveInfoSet();
}

// Takes the current debt from the money and moves the chain on. It is the common end of a deadline
// that ran out and of an early payment, and it does not check that the money suffices: 300 against
// a debt of 500 leaves -200.
void JournalHelper::DebtsRepay() {
    PlayerHelper& ledger = PlayerHelper::Instance();
    const int32_t debts = currentObjective.debts;
    ledger.SetMoney(ledger.Money() - static_cast<float>(debts));
    // The amount is read from the local copy, and the minus sign shows it as money that went out.
    Notice(37, AlarmHelper::kPopUpNone, IntMeasuring::IntConversion(-debts));
    ledger.ResourceUIDisplay();
    SoundHelper::Instance().PlayOnce(kMoneyCue, 1.0f);
    MoneyInfoSet();
    // If the game counts as lost by now, whether before the payment or through the calls above,
    // neither a new debt nor the final dialogue may start.
    if (gameOver) return;
    // The stack already includes the debt just paid, so reaching LastDebtTime means that it was
    // the last one.
    if (objective_time_stack >= LastDebtTime)
        Talker::Instance().DialogueStart(static_cast<float>(kFinalDialogue), false);
    else
        Objective_New();
}

// Pays before the deadline when a debt is running and the money is above it; otherwise the press
// has no effect.
void JournalHelper::EarlyRepay() {
    if (currentObjective.deadline <= 0.0f) return;
    if (!(PlayerHelper::Instance().Money() > static_cast<float>(currentObjective.debts))) return;
    // While more debts follow, paying now starts the next one at once and gives up the time left,
    // so the game is stopped and the player is asked first. The last debt has no successor and is
    // paid without the question.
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
        // Runs while the panel is still up, which is fine because the state of the panel was read
        // beforehand. The panel is closed below on both answers.
        DebtsRepay();
        ObjectiveInfoSet();
    }
    SetActive(earlyRapayWarning_Panel, false);
}

// Tells whether the in-game canvas is really visible, its parents included. The two warnings ask
// this, so that they neither sound nor use up their timer while another canvas is shown.
bool JournalHelper::InGameShown() {
    const engine::Node* canvas = ButtonHelper::Instance().InGameCanvas;
    return canvas && canvas->ActiveInHierarchy();
}

// Gives the warning at most once per cooldown. MoneyInfoSet calls it each time the money is about
// to run out, so the test for -1 is what keeps the sound and the notice from repeating at every
// refresh.
void JournalHelper::CashDefeated_Warning() {
    if (defeated_WarningTime != -1.0f || !InGameShown()) return;
    SoundHelper::Instance().PlayOnce(kWarningCue, 1.0f);
    defeated_WarningTime = 0.0f;
    Notice(33, AlarmHelper::kPopUpNone);
}

// Works like the cash warning, but its timer is not set back by Update, so just
// Notice_CoolDownReset allows the notice again.
void JournalHelper::YouCanWin_Warning() {
    if (youCanWinTime != -1.0f || !InGameShown()) return;
    SoundHelper::Instance().PlayOnce(kWarningCue, 1.0f);
    youCanWinTime = 0.0f;
    Notice(50, AlarmHelper::kPopUpJournal);
}

// Both timers have to get exactly -1, since the warnings compare for equality; another negative
// number would keep them silent.
void JournalHelper::Notice_CoolDownReset() {
    defeated_WarningTime = -1.0f;
    youCanWinTime = -1.0f;
}

// Fills in the empty objective only when no debt is set, so a running debt and its deadline are
// kept.
void JournalHelper::ObjectiveInit() {
    if (currentObjective.debts <= 0) currentObjective = Objective(-1.0f, -1);
}

// Going back to stack 0 makes the next Objective_New hand out the first debt again.
void JournalHelper::ObjectiveReset() {
    currentObjective = Objective(-1.0f, -1);
    objective_time_stack = 0;
    ObjectiveInfoSet();
}

// Refreshes the objective texts, the repay button and the box on the map. It is called at each
// step of the deadline, so it first gathers what would be shown into a small key and rewrites the
// texts only when that key differs from the last one.
void JournalHelper::ObjectiveInfoSet() {
    const bool has = currentObjective.debts > 0;
    ObjectiveShown shown;
    shown.valid = true;
    shown.has = has;
    if (has) {
        // The colour belongs to the key because it can change within one displayed second: 30.4 s
        // is still plain, while 30.0 s is red.
        shown.red = currentObjective.deadline <= kRedSeconds;
        shown.debts = currentObjective.debts;
        shown.stack = objective_time_stack;
        shown.second = engine::SpanWholeSeconds(static_cast<double>(currentObjective.deadline));
    }
    if (shown == shownObjective_) {
        // The texts already show this second.
    } else if (!has) {
        SetText(ObjectiveInfo_Text,
                "<size=110%><#DEFF21><" + Content(29) + "></color></size>\n" + Content(16));
        SetText(ObjectivePanel_Text, Content(43));
        shownObjective_ = shown;
    } else {
        const float t = currentObjective.deadline;
        const bool red = t <= kRedSeconds;
        const std::string time = engine::FormatMinutesSeconds(static_cast<double>(t));
        const std::string amount = IntMeasuring::IntConversion(currentObjective.debts);
        // The last debt gets its own colour and an extra word. The stack is a whole number, so
        // being above LastDebtTime - 1 is the same as having reached LastDebtTime.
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
        shownObjective_ = shown;
    }
    // Done outside the key test, so the button is right even when the texts needed no change.
    SetActive(earlyRepayButton, has);

    // The objective box on the map shows only while there is an objective.
    ButtonHelper& buttons = ButtonHelper::Instance();
    // The box is touched only when the presence of an objective changes. It may show just while
    // the map, the first panel, is the open one, so that state is passed along.
    if (buttons.hasObjective != has) {
        buttons.hasObjective = has;
        const bool mapView = !buttons.panels.empty() && buttons.panels[0]->ActiveSelf();
        buttons.ObjectivePanelShow(mapView);
    }
}

// The score is the money earned in total, rounded, times the difficulty in percent: 2000.4 earned
// at a difficulty of 150 gives 2000 * 150 * 0.01 = 3000. Both roundings send an exact half to the
// even number.
int32_t JournalHelper::GetScore() {
    const float money = static_cast<float>(engine::RoundHalfEven(PlayerHelper::Instance().totalMoney));
    return engine::RoundHalfEven(NewGameSetting::Instance().totalDifficulty * money * 0.01f);
}

// Ends the game as lost, once. A game already won or lost, one still loading and one that is
// paused are left alone, so repeated calls add no second record.
void JournalHelper::GameOver() {
    if (gameOver || gameWin) return;
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    // Has to run before the panel is filled, since it returns the score line, and after the pause
    // test above, since it sets the pause itself.
    const std::string score = WinORLose_SubFunction(false);
    SoundHelper::Instance().PlayOnce(kDefeatCue, 1.0f);
    gameOver = true;
    SetText(gameOver_MailText, TextTimeShow(Entry(TextHelper::Instance().String_SceneDialogue, 1)));
    SetText(gameOver_Score, score);
    SetActive(ButtonHelper::Instance().gameOverPanel, true);
}

// The flag keeps a second call from adding another record. Unlike GameOver it does not look at the
// pause, so it also works while the game is paused.
void JournalHelper::WinGame() {
    if (gameWin) return;
    const std::string score = WinORLose_SubFunction(true);
    SoundHelper::Instance().PlayOnce(kVictoryCue, 1.0f);
    gameWin = true;
    SetText(win_MailText, TextTimeShow(Entry(TextHelper::Instance().String_SceneDialogue, 2)));
    SetText(win_Score, score);
    SetActive(ButtonHelper::Instance().gameWinPanel, true);
}

// Does the part common to winning and losing: it silences the music, pauses the game, adds the
// record and returns the coloured score line for the panel. Each call adds a record, so the
// callers have to check their flags first.
std::string JournalHelper::WinORLose_SubFunction(bool win) {
    SoundHelper::Instance().BGM_Mute();
    // The pause also stops the play time in Update, so the time stored in the record is the final
    // one.
    Main::Instance().pause = true;
    BuildHelper::Instance().TouchBuildingReset();
    const int32_t score = GetScore();
    const PlayerHelper& ledger = PlayerHelper::Instance();
    // The index is computed before the record is added, so the first record gets 1, the second 2,
    // and so on.
    RecordNew(ledger.nameString, ledger.PlayerNum, NumberOfRivals(), score, win, platform().clock.LocalNow(),
              static_cast<int32_t>(playRecords.size()) + 1, playtime);
    return "<#FFB41C>" + Content(4) + " " + Content(27) + "(" +
           engine::FormatFixed(NewGameSetting::Instance().totalDifficulty, 0) +
           "%)</color> : " + std::to_string(score);
}

// Stores the record first and then makes its list entry, so the two stay in step; the entry is
// found again later through the index.
void JournalHelper::RecordNew(const std::string& companyName, int32_t logoNum, int32_t difficulty,
                              int32_t score, bool clear, const engine::LocalDateTime& date, int32_t index,
                              float playTime) {
    playRecords.push_back({companyName, logoNum, difficulty, score, clear, date, index, playTime});
    RecordCreate_Base(playRecords.back());
}

// ---- Score ----

void JournalHelper::ScoreInfoSet() {
    // While a game is loading the figures are not complete, so the text is left alone;
    // MoneyInfoSet does the same.
    if (Main::Instance().loading) return;
    const int32_t earned = engine::RoundHalfEven(PlayerHelper::Instance().totalMoney);
    SetText(ScoreInfo_Text, " <#FFB41C>" + Content(27) + "</color> : " + std::to_string(earned) + "\n" +
                                " <#FFB41C>" + Content(4) + " " + Content(27) +
                                "</color> : " + std::to_string(GetScore()));
    companyLayoutDirty_ = true;
}

// ---- The journal's pages ----

void JournalHelper::LanguageSet_UI(bool init) {
    PlayerInfoRefresh(init);
    MoneyInfoSet();
    OwnedBuildingInfoRefresh();
    DifficultyInfoSet();
    // The play time and objective texts are skipped when their value has not changed, but here the
    // words have. Clearing both memories forces a rewrite in the new language.
    shownPlaySecond_ = -1;
    PlayTimeInfoSet();
    shownObjective_ = ObjectiveShown{};
    ObjectiveInfoSet();
    ScoreInfoSet();
    // Of a list entry just the victory word is renewed here; its other texts keep what they got
    // when the entry was made.
    for (Recording* e : Recordings()) RecordingTextSet(*e);
}

// The logo is set on the initial call alone, the texts on each one. A logo number outside the list
// leaves the present picture.
void JournalHelper::PlayerInfoRefresh(bool init) {
    const PlayerHelper& ledger = PlayerHelper::Instance();
    if (init && logoImage && ledger.PlayerNum >= 0 &&
        static_cast<size_t>(ledger.PlayerNum) < ledger.Logos.size())
        logoImage->sprite = ledger.Logos[static_cast<size_t>(ledger.PlayerNum)];
    SetText(PlayerInfo_Text, PlayerInfoSet());
    // The name is typed by the player and may contain angle brackets. It is escaped when the label
    // reads markup and left as it is when the label is plain, since a plain label would show the
    // escaping.
    if (PlayerInfo_Text_Default)
        PlayerInfo_Text_Default->SetText(PlayerInfo_Text_Default->Style().rich
                                             ? engine::EscapeRichText(ledger.nameString)
                                             : ledger.nameString);
    companyLayoutDirty_ = true;
}

std::string JournalHelper::PlayerInfoSet() {
    // The name is drawn by the plain label over this transparent line.
    return "<#FFCB1700><size=110%>" + engine::EscapeRichText(PlayerHelper::Instance().nameString) +
           "</size></color>\n" + Content(5) + ": " +
           std::to_string(ResearchHelper::Instance().GetFirearmResearchLevel()) + "\n";
}

void JournalHelper::OwnedBuildingInfoRefresh() {
    SetText(OwnedBuildingInfo_Text, OwnedBuildingInfoSet());
    companyLayoutDirty_ = true;
}

// One line a building, with a break between lines but none after the last, so the measured height
// has no empty line at the end.
std::string JournalHelper::OwnedBuildingInfoSet() {
    const BuildHelper& buildings = BuildHelper::Instance();
    const auto& names = TextHelper::Instance().String_BuildingName;
    std::string text = "<#39D7FF><size=105%><" + Content(25) + "></size></color>\n";
    for (int k = 0; k < BuildHelper::NumberOfBuilding; ++k) {
        text += " <#F5FF78>" + Entry(names, k) +
                "</color> : " + std::to_string(buildings.OwnedNumberOfBuilding[static_cast<size_t>(k)]);
        if (k + 1 < BuildHelper::NumberOfBuilding) text += "\n";
    }
    return text;
}

// Writes the money, its rate of change and the time until it runs out. Besides the text it can
// raise both warnings, so it has to be called whenever the money or the rate changes, not just
// when the page is open.
void JournalHelper::MoneyInfoSet() {
    if (Main::Instance().loading) return;
    const float m = PlayerHelper::Instance().Money();
    const float c = ProductionManager::Instance().changes[6];
    std::string text = "<#DEFF21><size=105%><" + Content(7) + "></size></color>\n";
    text += " <sprite index=6> " + std::to_string(engine::Truncate(m)) + "\n ";
    if (c > 0.0f)
        text += "    <#4BFF00>+" + engine::FormatMaxDecimals(c, 2) + "</color>";
    else
        text += Content(0) + ": " + (c < 0.0f ? engine::FormatMaxDecimals(-c, 2) : std::string("0"));
    text += " <sprite index=6>\n ";
    // Only a falling balance can run out, and testing for it also keeps the division below away
    // from a rate of 0.
    if (c < 0.0f) {
        // Seconds until the money is gone: 600 at a loss of 2 a second gives 300, which is still
        // within the limit and therefore red with a warning, while 700 gives 350 and stays plain.
        // Money already below 0 gives a negative time and is red too.
        const double runOut = static_cast<double>(m) / static_cast<double>(-c);
        if (runOut <= 300.0) {
            text += "<#FF0011>" + Content(8) + " " + engine::FormatMinutesSeconds(runOut) + "</color>";
            CashDefeated_Warning();
        } else {
            text += Content(8) + " " +
                    (runOut >= 3600.0 ? engine::FormatHoursMinutesSeconds(runOut)
                                      : engine::FormatMinutesSeconds(runOut));
        }
    }
    SetText(MoneyInfo_Text, std::move(text));
    companyLayoutDirty_ = true;
    // When the last debt is the running one and the money covers it, paying it completes the
    // chain, so the player is told.
    const int32_t debts = currentObjective.debts;
    if (objective_time_stack >= LastDebtTime && debts > 0 && m >= static_cast<float>(debts))
        YouCanWin_Warning();
}

void JournalHelper::DifficultyInfoSet() {
    const auto& notice = TextHelper::Instance().String_Notice;
    const NewGameSetting& setting = NewGameSetting::Instance();
    const RandomGeneration& map = RandomGeneration::Instance();
    const int32_t rivals = NumberOfRivals();
    auto line = [&](int n, const std::string& value) {
        return " <#04FF76>" + Entry(notice, n) + "</color> : " + value;
    };
    // Factors are shown as whole percentages, 0.85 as 85%, and the line break is part of the
    // returned value.
    auto percent = [](float v) {
        return std::to_string(engine::RoundHalfEven(static_cast<double>(v) * 100.0)) + "%\n";
    };
    std::string text = "<#39D7FF><size=105%><" + Content(26) + "></size></color>\n";
    text += line(20, std::to_string(rivals) + "\n");
    text += line(21, percent(setting.difficulty_RivalPower));
    text += line(22, percent(setting.difficulty_BuildingPrice));
    text += line(23, percent(setting.difficulty_ResearchPrice));
    text += line(24, percent(setting.difficulty_GunPartsPrice));
    text += line(25, std::to_string(map.width) + "x" + std::to_string(map.height) + "\n");
    text +=
        " <#04FF76>" + Content(4) + "</color> : " + engine::FormatFixed(setting.totalDifficulty, 0) + "% (";
    // The word follows the number of rivals, while the percentage before it comes from the
    // settings.
    DifficulyTextAppend(text, rivals);
    text += ")";
    SetText(DifficultyInfo_Text, std::move(text));
    companyLayoutDirty_ = true;
}

void JournalHelper::PlayTimeInfoSet() {
    // The page shows whole seconds of the span rounded to the millisecond; it is rewritten only when
    // that second changes, not every frame.
    const double ms = std::round(static_cast<double>(playtime) * 1000.0);
    // Rounding to the millisecond first keeps float noise from holding back a second: 59.9996 s is
    // 60000 ms and shows as 60, not 59. A time that is not finite counts as 0, because casting it
    // to an integer would be undefined.
    const int64_t second = std::isfinite(ms) ? static_cast<int64_t>(std::floor(ms / 1000.0)) : 0;
    // -1 stands for nothing shown yet; the second test makes sure that such a state leads to a
    // rewrite.
    if (second == shownPlaySecond_ && shownPlaySecond_ >= 0) return;
    shownPlaySecond_ = second;
    SetText(PlayTimeInfo_Text, "<size=105%><#59FF40>" + Content(28) + "</color></size>\n" +
                                   engine::FormatHoursMinutesSeconds(static_cast<double>(playtime)));
}

// Appends the coloured word for a number of rivals from 2 to 5. Any other number appends nothing,
// so the surrounding brackets then stay empty.
void JournalHelper::DifficulyTextAppend(std::string& text, int32_t standard) {
    switch (standard) {
        case 2:
            text += "<#0FFF00>Easy</color>";
            break;
        case 3:
            text += "<#FEFF00>Normal</color>";
            break;
        case 4:
            text += "<#FF9100>Hard</color>";
            break;
        case 5:
            text += "<#F64216>Expert</color>";
            break;
        default:
            break;
    }
}

// Measuring a text is the costly part of the page layout, so the last height of each label is kept
// with all it depended on: text, width, style and font. A property added to the text style has to
// be added to the comparison too, or a change of it would return an old height.
float JournalHelper::CompanyTextHeight(const engine::Label& label) {
    const engine::TextStyle& style = label.Style();
    const float width = label.HasNode() ? label.node().ScreenRect().w : 0.0f;
    const void* metrics = &engine::DefaultFontMetrics();
    // The cheap comparisons come first and the text itself last, so a change of width or style is
    // found without comparing strings.
    auto same = [&](const MeasuredText& m) {
        const engine::TextStyle& t = m.style;
        return m.width == width && m.metrics == metrics && t.fontSize == style.fontSize &&
               t.color == style.color && t.align == style.align && t.valign == style.valign &&
               t.wrap == style.wrap && t.rich == style.rich && t.spriteScale == style.spriteScale &&
               m.text == label.Text();
    };
    auto it = std::find_if(companyHeights_.begin(), companyHeights_.end(),
                           [&](const MeasuredText& m) { return m.label == &label; });
    if (it != companyHeights_.end() && same(*it)) return it->height;
    // There is one entry a label: a new label gets its own, and a known one has its old
    // measurement overwritten, so the list does not grow with each change of text.
    if (it == companyHeights_.end()) it = companyHeights_.insert(companyHeights_.end(), MeasuredText{});
    *it = MeasuredText{&label, label.Text(), width, style, metrics, label.PreferredHeight()};
    return it->height;
}

// Stacks the sections of the company page, in one column or two. Called on each frame, it does
// work only when a text was marked dirty or the width of the page changed.
void JournalHelper::LayoutCompanyPage() {
    if (!companyPage_ || companySections_.empty()) return;
    // Returning here leaves the dirty mark set, so changes made while the page was hidden are laid
    // out once it is shown.
    if (!companyPage_->node().ActiveInHierarchy()) return;
    engine::Node* content = companyPage_->Content();
    const float width = companyPage_->node().ScreenRect().w;
    if (!companyLayoutDirty_ && width == companyLayoutWidth_) return;
    companyLayoutDirty_ = false;
    companyLayoutWidth_ = width;
    constexpr float kGap = 18.0f;
    constexpr float kTwoColumnWidth = 1100.0f;
    // On a wide page the first sections (company, money, score, time) take the left column and the
    // two long lists the right one.
    const bool twoColumns = width >= kTwoColumnWidth && companySections_.size() > 4;
    // At a width of 1200 each column is (1200 - 18) / 2 = 591 wide and the right one starts at
    // 609.
    const float columnWidth = twoColumns ? (width - kGap) * 0.5f : width;
    // The next free position in each column. It starts at half a gap, so after a first section 100
    // high the second one begins at 9 + 100 + 18 = 127.
    float bottom[2] = {kGap * 0.5f, kGap * 0.5f};
    for (size_t i = 0; i < companySections_.size(); ++i) {
        engine::Node& section = *companySections_[i];
        const int column = twoColumns && i >= 4 ? 1 : 0;
        // Set before the texts are measured, so that a label which follows the width of its
        // section is measured at the new one.
        section.rect.size.x = columnWidth;
        float height = 0.0f;
        for (const auto& child : section.Children()) {
            if (auto* label = child->Get<engine::Label>(); label && child->name == "Info") {
                // The height is rounded up and gets a small reserve of 4, so the last line is not
                // cut.
                child->rect.size.y = std::ceil(CompanyTextHeight(*label)) + 4.0f;
                height = std::max(height, child->rect.anchoredPosition.y + child->rect.size.y);
            } else if (child->Get<engine::Image>()) {
                // A picture can reach further down than the text beside it, so the section is as
                // high as the lowest of the two.
                height = std::max(height, child->rect.anchoredPosition.y + child->rect.size.y);
            }
        }
        section.rect.size.y = height;
        section.rect.anchoredPosition = {column == 1 ? columnWidth + kGap : 0.0f, bottom[column]};
        bottom[column] += height + kGap;
    }
    // The scrolled area has to hold the longer column.
    content->rect.size.y = std::max(bottom[0], bottom[1]);
}

// ---- Records ----

std::vector<Recording*> JournalHelper::Recordings() const {
    std::vector<Recording*> out;
    if (!recordParent) return out;
    for (const auto& child : recordParent->Children()) {
        // A destroyed node can still be among the children for a while. Skipping it keeps
        // Record_Init_Create from counting the old entries when it builds the list anew.
        if (child->IsDestroyed()) continue;
        if (auto* r = child->Get<Recording>()) out.push_back(r);
    }
    return out;
}

namespace {

// Places the entries from top to bottom in the order given and sizes the parent to match, so it
// has to be called after each change in the number or order of entries.
void LayoutRecordings(engine::Node& parent, const std::vector<Recording*>& entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->node().rect.anchoredPosition = {
            0.0f, JournalHelper::RecordMargin + JournalHelper::RecordStep * static_cast<float>(i)};
    parent.rect.size.y =
        static_cast<float>(entries.size()) * JournalHelper::RecordStep + JournalHelper::RecordMargin;
}

// The difference of two date keys is too large for 32 bits, so it is reduced to its sign before it
// is returned as int32_t.
int32_t Sign(int64_t v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Packs a date into one number that keeps the order of dates. Each base is larger than the highest
// value of its field: December 2023 gives 2023 * 13 + 12 = 26311 and January 2024 gives 26313. The
// key is for comparison alone; differences are not real seconds.
int64_t DateKey(const engine::LocalDateTime& d) {
    return ((((int64_t{d.year} * 13 + d.month) * 32 + d.day) * 24 + d.hour) * 60 + d.minute) * 60 + d.second;
}

}  // namespace

void JournalHelper::Record_Init_Create() {
    // A second call (a restart on the same game) builds the list afresh.
    for (Recording* r : Recordings()) platform().scene.Destroy(r->node());
    for (const PlayRecord& r : playRecords) RecordCreate_Base(r);
    // Each entry made above already lays out the list. This call matters when there are no
    // records, as the height then has to shrink to the margin.
    if (recordParent) LayoutRecordings(*recordParent, Recordings());
}

// Makes the list entry of one record from the template and fills it. A template that lacks one of
// the four needed parts is refused with an error, since the lines after the check use them without
// testing.
void JournalHelper::RecordCreate_Base(const PlayRecord& r) {
    // Without a list to put it in, no entry is made; the record itself stays in playRecords.
    if (!recordParent) return;
    engine::Node& node = platform().scene.Instantiate("Recording", *recordParent);
    node.name = "Record" + std::to_string(r.index);
    Recording& e = node.Add<Recording>();
    if (engine::Node* n = node.Find("Logo")) e.logo = n->Get<engine::Image>();
    if (engine::Node* n = node.Find("ContentDefault")) e.content_default = n->Get<engine::Label>();
    if (engine::Node* n = node.Find("Content")) e.content = n->Get<engine::Label>();
    e.clear = node.Find("Clear");
    if (!e.logo || !e.content_default || !e.content || !e.clear)
        throw engine::BindError(
            "JournalHelper: the Recording template needs a Logo image, Content and ContentDefault labels and "
            "a Clear mark");

    const PlayerHelper& ledger = PlayerHelper::Instance();
    // A logo number from another version of the game shows the first logo rather than none.
    if (!ledger.Logos.empty())
        e.logo->sprite = r.logoNum >= 0 && static_cast<size_t>(r.logoNum) < ledger.Logos.size()
                             ? ledger.Logos[static_cast<size_t>(r.logoNum)]
                             : ledger.Logos.front();
    // The name is written here with full transparency to hold its line, and the content_default
    // label draws the visible one. Both get the same name, so they have to change together.
    std::string text = "<#FFCB1700>" + engine::EscapeRichText(r.companyName) + "</color>\n<size=80%><";
    DifficulyTextAppend(text, r.difficulty);
    text += "><size=85%>  " + std::to_string(r.score) + "\n<size=70%>  " +
            engine::FormatShortDateTime(r.date, DeviceCulture()) + "</color>\n  " +
            engine::FormatHoursMinutesSeconds(static_cast<double>(r.playTime));
    e.content->SetText(std::move(text));
    e.clear->SetActive(r.clear);
    RecordingTextSet(e);
    e.content_default->SetText(e.content_default->Style().rich ? engine::EscapeRichText(r.companyName)
                                                               : r.companyName);
    // This index is the one link between an entry and its record: sorting orders the records and
    // then finds the entries by it.
    e.index = r.index;
    if (engine::Node* n = node.Find("Index"))
        if (auto* label = n->Get<engine::Label>()) label->SetText("#" + std::to_string(r.index));
    LayoutRecordings(*recordParent, Recordings());
}

void JournalHelper::RecordingTextSet(Recording& e) {
    // The victory mark reads the fixed label's word; entries are made after the text is read.
    if (auto* label = e.clear ? e.clear->Get<engine::Label>() : nullptr)
        label->SetText(Entry(TextHelper::Instance().String_Notice, kVictoryWord));
}

// Forgets the chosen sort, so the next press of any button sorts in the normal direction. The
// entries themselves are not moved.
void JournalHelper::RecordingsUIReset() {
    if (recordParent)
        recordParent->rect.size.y = static_cast<float>(Recordings().size()) * RecordStep + RecordMargin;
    currentSort = -1;
    sortReversing = 1;
}

// The comparers return a negative number when x goes before y. With sortReversing at 1 the higher
// score comes first, 900 before 500, and at -1 it comes last. Equal scores are decided by victory
// and then by date.
int32_t JournalHelper::Comparer_Score(const PlayRecord& x, const PlayRecord& y) const {
    if (x.score > y.score) return -sortReversing;
    if (x.score < y.score) return sortReversing;
    return Comparer_SubClear(x, y);
}

int32_t JournalHelper::Comparer_SubClear(const PlayRecord& x, const PlayRecord& y) const {
    if (x.clear && !y.clear) return -sortReversing;
    if (!x.clear && y.clear) return sortReversing;
    return Comparer_Date(x, y);
}

// The last step of each comparison. With sortReversing at 1 the older record comes first, and at
// -1 the newer one.
int32_t JournalHelper::Comparer_Date(const PlayRecord& x, const PlayRecord& y) const {
    return Sign(DateKey(x.date) - DateKey(y.date)) * sortReversing;
}

// Won games come first in the normal direction, then the higher score, then the date.
int32_t JournalHelper::Comparer_Clear(const PlayRecord& x, const PlayRecord& y) const {
    if (x.clear && !y.clear) return -sortReversing;
    if (!x.clear && y.clear) return sortReversing;
    return Comparer_SubScore(x, y);
}

int32_t JournalHelper::Comparer_SubScore(const PlayRecord& x, const PlayRecord& y) const {
    if (x.score > y.score) return -sortReversing;
    if (x.score < y.score) return sortReversing;
    return Comparer_Date(x, y);
}

void JournalHelper::RecordingsOrderChange(int32_t sort) {
    // Only the three buttons' keys have a comparison.
    if (sort < 0 || sort > 2 || !recordParent) return;
    const std::vector<Recording*> entries = Recordings();
    if (entries.size() < 2) return;
    // Pressing the same button again reverses the order. The key is cleared at the same time, so a
    // third press counts as a new choice and returns to the normal direction: scores go 900, 500,
    // 100, then 100, 500, 900, then back.
    if (sort == currentSort) {
        currentSort = -1;
        sortReversing = -1;
    } else {
        currentSort = sort;
        sortReversing = 1;
    }
    using Comparer = int32_t (JournalHelper::*)(const PlayRecord&, const PlayRecord&) const;
    const Comparer compare = sort == 0   ? &JournalHelper::Comparer_Score
                             : sort == 1 ? &JournalHelper::Comparer_Date
                                         : &JournalHelper::Comparer_Clear;
    // A copy is sorted, because playRecords has to stay in the order of creation: the next index
    // is derived from its size.
    std::vector<PlayRecord> sorted = playRecords;
    // Stable, so records that are equal in all compared fields keep their order of creation in
    // both directions.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const PlayRecord& x, const PlayRecord& y) { return (this->*compare)(x, y) < 0; });
    std::vector<engine::Node*> order;
    order.reserve(sorted.size());
    // Turns the sorted records into the matching nodes. A record without an entry is passed over.
    for (const PlayRecord& r : sorted)
        for (Recording* e : entries)
            if (e->index == r.index) {
                order.push_back(&e->node());
                break;
            }
    // The order of the children is the displayed order that Recordings returns, so they are
    // rearranged first and positioned afterwards.
    recordParent->ArrangeChildren(order);
    LayoutRecordings(*recordParent, Recordings());
    if (scroll) {
        // Any scrolling still in motion is stopped first, as it would carry the list away from the
        // top again.
        scroll->StopMovement();
        scroll->ScrollToTop();
    }
}

// Only tells Korean from everything else; the language may come as a locale name or as the plain
// word, and any other one uses the American formats.
engine::Culture JournalHelper::DeviceCulture() {
    return engine::CultureFromLocaleName(platform().systemLanguage) == engine::Culture::Korean ||
                   platform().systemLanguage == "Korean"
               ? engine::Culture::Korean
               : engine::Culture::EnglishUS;
}

// Puts the present local time, in twelve-hour form, in place of the first "$" of a letter. A text
// without one comes back unchanged.
std::string JournalHelper::TextTimeShow(const std::string& str) {
    return ReplaceFirst(str, '$', engine::FormatTime12(platform().clock.LocalNow(), DeviceCulture()));
}

}  // namespace gunworks
