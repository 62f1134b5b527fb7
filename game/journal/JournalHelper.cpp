#include "game/journal/JournalHelper.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"

namespace gunworks {

void JournalHelper::Bind(engine::Binder& b) {
    b.Console()
        .Field("playtime", playtime)
        .Field("objective_time_stack", objective_time_stack)
        .Field("gameWin", gameWin)
        .Field("gameOver", gameOver)
        .Field("defeated_WarningTime", defeated_WarningTime)
        .Field("youCanWinTime", youCanWinTime)
        .Field("currentObjective", currentObjective)
        .Field("tutorialHide", tutorialHide)
        .Field("game_start_num", game_start_num)
        .Field("playRecords", playRecords)
        .Operation("GameOver", [this] { GameOver(); })
        .Operation("WinGame", [this] { WinGame(); });
}

void JournalHelper::Update(float frameSeconds) {
    const Main& main = Main::Instance();
    if (main.loading || main.pause) return;
    playtime += frameSeconds;
}

void JournalHelper::Objective_New() {}
void JournalHelper::DebtsRepay() {}
void JournalHelper::EarlyRepay() {}
void JournalHelper::EalyRepay_Warning_Okay(bool) {}
void JournalHelper::CashDefeated_Warning() {}
void JournalHelper::YouCanWin_Warning() {}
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
void JournalHelper::ObjectiveInfoSet() {}
void JournalHelper::GameOver() {}
void JournalHelper::WinGame() {}
std::string JournalHelper::WinORLose_SubFunction(bool) {
    return {};
}
std::string JournalHelper::TextTimeShow(const std::string& str) {
    return str;
}
void JournalHelper::DeadLineComing(float) {}

}  // namespace gunworks
