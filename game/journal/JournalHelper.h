#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/format/Format.h"
#include "engine/routines/Routine.h"
#include "engine/text/RichText.h"
#include "game/journal/Objective.h"
#include "game/journal/PlayRecord.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Image;
class Label;
class Node;
class ScrollView;
class Typewriter;
}  // namespace engine

namespace gunworks {

class Recording;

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
    // The device's culture, for the letters' times and the records' dates.
    static engine::Culture DeviceCulture();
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
    // Each returns -1, 0 or 1 times sortReversing; x goes before y when negative.
    int32_t Comparer_Score(const PlayRecord& x, const PlayRecord& y) const;
    int32_t Comparer_SubClear(const PlayRecord& x, const PlayRecord& y) const;
    int32_t Comparer_Date(const PlayRecord& x, const PlayRecord& y) const;
    int32_t Comparer_Clear(const PlayRecord& x, const PlayRecord& y) const;
    int32_t Comparer_SubScore(const PlayRecord& x, const PlayRecord& y) const;
    // The list's entries in their displayed order.
    std::vector<Recording*> Recordings() const;
    // The opening scene, the first time a company is entered: a white fade, the unopened mail, the
    // letter; closing it starts the first dialogue. Nothing once an opening scene has been closed.
    void FirstEventCutScene_Show();
    void FirstEventCutScene_MailOpen();
    void FirstEventCutScene_Close();
    // The ending scene, on leaving a won game: a white fade with music, the backdrop, the letter typed
    // out, and a closing image after the next button.
    void EndingCutScene_Show();
    // The ending letter's typewriter has finished.
    void AfterTextEnd();
    void EndingNextClick();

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

    // The cut scenes: the opening letter's text; the opening's parts (0 the unopened mail, 1-3 the
    // opened mail and letter, 4 the white overlay); the two scenes; the ending's parts (0 the white
    // overlay, 1 the backdrop, 2 the letter, 3 the next button, 4 the closing image).
    engine::Label* sceneText = nullptr;
    std::array<engine::Node*, 5> showObjects{};
    std::array<engine::Node*, 2> cutScenes{};
    std::array<engine::Node*, 5> showObjects_ending{};

    engine::Label* ObjectiveInfo_Text = nullptr;
    engine::Label* ObjectivePanel_Text = nullptr;

    // The company page.
    engine::Image* logoImage = nullptr;
    engine::Label* PlayerInfo_Text = nullptr;
    engine::Label* PlayerInfo_Text_Default = nullptr;
    engine::Label* MoneyInfo_Text = nullptr;
    engine::Label* OwnedBuildingInfo_Text = nullptr;
    engine::Label* DifficultyInfo_Text = nullptr;
    engine::Label* PlayTimeInfo_Text = nullptr;
    engine::Label* ScoreInfo_Text = nullptr;

    // The records list: its entries are the children of recordParent, in displayed order.
    engine::Node* recordParent = nullptr;
    engine::ScrollView* scroll = nullptr;
    int32_t currentSort = -1;
    int32_t sortReversing = 1;

    // The records list's rows are this far apart, with this much room below the last.
    static constexpr float RecordStep = 80.0f;
    static constexpr float RecordMargin = 5.0f;

    // Stacks the company page's sections at the height their texts need: one column, or two when
    // the page is wide enough. A hidden page is left as it is (its money and deadline texts change
    // every game second) and laid out when it shows: here each frame, and by the journal's tabs
    // when they open it, so its first drawn frame is laid out too.
    void LayoutCompanyPage();

  private:
    static void RecordingTextSet(Recording& e);
    engine::ScrollView* companyPage_ = nullptr;
    std::vector<engine::Node*> companySections_;
    bool companyLayoutDirty_ = true;
    float companyLayoutWidth_ = -1.0f;
    // The height each section's text needs, with what it was measured from: the money section's
    // text changes every game second, and measuring every section again for it cost the most of a
    // frame while the page shows.
    struct MeasuredText {
        const engine::Label* label = nullptr;
        std::string text;
        float width = 0.0f;
        engine::TextStyle style;
        const void* metrics = nullptr;
        float height = 0.0f;
    };
    std::vector<MeasuredText> companyHeights_;
    float CompanyTextHeight(const engine::Label& label);
    // The whole second the play-time page shows, so it is written only when that changes.
    int64_t shownPlaySecond_ = -1;
    // What the objective texts were last written from: they are rebuilt only when the debt, the
    // chain's step, the shown second or the red colour changes (or the language, which clears it).
    struct ObjectiveShown {
        bool valid = false;
        bool has = false;
        bool red = false;
        int32_t debts = 0;
        int32_t stack = 0;
        int64_t second = 0;
        bool operator==(const ObjectiveShown&) const = default;
    };
    ObjectiveShown shownObjective_;
    // The cut scenes' widgets and console names.
    void BindCutScenes(engine::Binder& b);
    engine::Routine OpeningFade();
    engine::Routine EndingFade();
    engine::Routine EndingClose();
    // The scenes' routines, so that a scene shown again starts its fade once.
    engine::RoutineHandle openingRoutine_;
    engine::RoutineHandle endingRoutine_;

    // The warnings speak only over the in-game screen.
    static bool InGameShown();
};

}  // namespace gunworks
