#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/journal/Objective.h"
#include "game/journal/PlayRecord.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace gunworks {

// The company's journal: the chain of four debts and their deadlines, the two warnings, and the
// end of a game (bankruptcy or the repayment of the last debt) with its letter and score line.
class JournalHelper : public Manager<JournalHelper> {
  public:
    static constexpr float Defeated_WarningTime_CoolDown = 120.0f;
    // The fourth objective is the last.
    static constexpr int32_t LastDebtTime = 4;
    // Each debt falls due this many game seconds after it is set.
    static constexpr float DebtTime = 510.0f;

    void Bind(engine::Binder& b) override;
    // The early-repayment question starts hidden.
    void Start() override;
    // Play time in real seconds, and the warning cool-downs in game seconds.
    void Update(float frameSeconds) override;

    void Objective_New();
    void DebtsRepay();
    void EarlyRepay();
    void EalyRepay_Warning_Okay(bool pay);
    void CashDefeated_Warning();
    void YouCanWin_Warning();
    void Notice_CoolDownReset();
    void ObjectiveInit();
    void ObjectiveReset();
    void ObjectiveInfoSet();
    void GameOver();
    void WinGame();
    std::string WinORLose_SubFunction(bool win);
    static std::string TextTimeShow(const std::string& str);
    // The company's score now: the money earned from sales, weighted by the game's difficulty.
    static int32_t GetScore();
    // A finished game joins the play records.
    void RecordNew(const std::string& companyName, int32_t logoNum, int32_t difficulty, int32_t score,
                   bool clear, const engine::LocalDateTime& date, int32_t index, float playTime);

    // The score lines of the journal: money earned from sales and the weighted score.
    void ScoreInfoSet();

    // The journal's pages, rebuilt from the other managers' state.
    void LanguageSet_UI(bool init);
    void PlayerInfoRefresh(bool init);
    std::string PlayerInfoSet();
    void OwnedBuildingInfoRefresh();
    std::string OwnedBuildingInfoSet();
    // After every money change: the money page, and the two warnings it may raise.
    void MoneyInfoSet();
    void DifficultyInfoSet();
    void PlayTimeInfoSet();
    // Appends the coloured difficulty label for a game with `standard` rivals (nothing for other counts).
    static void DifficulyTextAppend(std::string& text, int32_t standard);

    // The records panel of the main menu.
    void Record_Init_Create();
    void RecordCreate_Base(const PlayRecord& r);
    void RecordingsUIReset();
    void RecordingsOrderChange(int32_t sort);

    // The deadline's countdown, run by the market's frame step with its game seconds.
    void DeadLineComing(float syncTime);

    float playtime = 0.0f;
    int32_t objective_time_stack = 0;
    bool gameWin = false;
    engine::Label* win_Score = nullptr;
    engine::Label* win_MailText = nullptr;
    bool gameOver = false;
    engine::Label* gameOver_MailText = nullptr;
    engine::Label* gameOver_Score = nullptr;
    float defeated_WarningTime = -1.0f;
    float youCanWinTime = -1.0f;
    // The debts of the four objectives, in order; the game never changes them.
    std::array<int32_t, 4> DebtsObjective{4000, 16000, 45000, 90000};
    Objective currentObjective{-1.0f, -1};
    engine::Node* earlyRepayButton = nullptr;
    engine::Node* earlyRapayWarning_Panel = nullptr;
    // The tutorial is switched off for this game.
    bool tutorialHide = false;

    // Games that got past the opening, and every finished game in the order they ended (the records file).
    int32_t game_start_num = 0;
    std::vector<PlayRecord> playRecords;

    engine::Label* ObjectiveInfo_Text = nullptr;
    engine::Label* ObjectivePanel_Text = nullptr;

  private:
    // The warnings speak only over the in-game screen.
    static bool InGameShown();
};

}  // namespace gunworks
