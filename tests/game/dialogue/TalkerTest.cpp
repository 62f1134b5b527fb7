#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Typewriter.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/DialogueSave.h"
#include "game/dialogue/Talker.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveSections.h"
#include "game/market/MarketManager.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SettingHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class TalkerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        g.withTutorial = true;
        // The opening scene has been seen on this device: a new game starts its first dialogue at once.
        JournalHelper::Instance().game_start_num = 1;
        StartNewGame();
    }
    Talker& T() { return Talker::Instance(); }
    const std::string& Line(int i) { return TextHelper::Instance().String_Dialogue[static_cast<size_t>(i)]; }
    std::string Shown() { return T().dialogueTyper->node().Get<engine::Label>()->Text(); }
    void Next() { Tap(T().printNextButton->node()); }
    // Taps next until the dialogue on screen has ended, completing each line first.
    void ReadToEnd() {
        for (int i = 0; i < 40 && T().DialogueShown(); ++i) Next();
        ASSERT_FALSE(T().DialogueShown());
    }
    bool Lit(const HighlightFrame& h) { return h.frame->ActiveSelf(); }
};

// A new game opens dialogue 0 with the clock stopped; reading it through resumes the clock at
// speed 1 and leaves the game waiting at stage 0.5 with the replay control shown.
TEST_F(TalkerTest, ANewGameStartsTheFirstDialogueWithTheClockStopped) {
    EXPECT_TRUE(T().DialogueShown());
    EXPECT_EQ(T().dialogueNum, 0.0f);
    EXPECT_EQ(Main::Instance().gameSpeed, 0.0f);
    EXPECT_EQ(T().dialogue_Portrait->sprite, T().image_Velka);
    EXPECT_EQ(Shown(), Line(0));
    ReadToEnd();
    EXPECT_EQ(T().dialogueNum, 0.5f);
    EXPECT_EQ(Main::Instance().gameSpeed, 1.0f);
    EXPECT_TRUE(ButtonHelper::Instance().tutorialReplayPanel->ActiveSelf());
}

// A tap while a line appears completes it without moving on; the next tap shows the next line.
// Only printed letters tick: spaces make no sound.
TEST_F(TalkerTest, NextCompletesALineBeforeItAdvancesAndOnlyLettersTick) {
    g.TakeCues();
    RunSeconds(0.5f);
    int ticks = 0;
    for (const auto& c : g.TakeCues()) {
        EXPECT_EQ(c.cue, Talker::kTickCue);
        EXPECT_EQ(c.volume, Talker::kTickVolume);
        ++ticks;
    }
    const int revealed = T().dialogueTyper->Revealed();
    int letters = 0;
    const std::u32string first = U"Welcome, boss! I'm Velka, your advisor.";
    for (int i = 0; i < revealed && i < static_cast<int>(first.size()); ++i)
        if (first[static_cast<size_t>(i)] != U' ') ++letters;
    EXPECT_GT(revealed, 5);
    EXPECT_EQ(ticks, letters);

    ASSERT_TRUE(T().dialogueTyper->IsRevealing());
    Next();
    EXPECT_FALSE(T().dialogueTyper->IsRevealing());
    EXPECT_EQ(T().dialogueOrderCount, 1);
    Next();
    EXPECT_EQ(T().dialogueOrderCount, 2);
    EXPECT_EQ(Shown(), Line(1));
    // The portrait and the backdrop act as the next button.
    Tap(T().dialogue_Portrait->node());
    Tap(T().dialogue_BG->node());
    EXPECT_EQ(T().dialogueOrderCount, 3);
}

struct StageCase {
    float num;
    bool hidden;
    bool shown;
    float stage;
};

// Only a whole dialogue number below 23 shows anything; other numbers only record the stage. With
// the tutorial switched off, the tutorial's dialogues are refused and the debt dialogues still play.
TEST_F(TalkerTest, WhatAStartShowsAndRecords) {
    const StageCase cases[] = {
        {3.5f, false, false, 3.5f}, {23.0f, false, false, 23.0f}, {-1.0f, false, false, -1.0f},
        {4.0f, false, true, 4.0f},  {0.0f, true, false, 7.0f},    {18.0f, true, true, 18.0f},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.num);
        ReadToEnd();
        T().dialogueNum = 7.0f;
        JournalHelper::Instance().tutorialHide = c.hidden;
        T().DialogueStart(c.num, false);
        EXPECT_EQ(T().DialogueShown(), c.shown);
        EXPECT_EQ(T().dialogueNum, c.stage);
    }
    // The debt dialogues are the second advisor's, and the stage follows them.
    EXPECT_EQ(T().dialogue_Portrait->sprite, T().image_Doran);
    ReadToEnd();
    EXPECT_EQ(T().dialogueNum, 18.5f);
}

// While loading or paused a start is ignored and the stage stays.
TEST_F(TalkerTest, AStartWhilePausedIsIgnored) {
    ReadToEnd();
    Main::Instance().pause = true;
    T().DialogueStart(5.0f, false);
    EXPECT_FALSE(T().DialogueShown());
    EXPECT_EQ(T().dialogueNum, 0.5f);
}

// Replaying dialogue 4 at stage 4.5 shows its lines, opens the map view and lights the demolish
// button on its fifth line, and leaves the stage where it was.
TEST_F(TalkerTest, AReplayShowsTheLinesWithTheirActionsAndKeepsTheStage) {
    ReadToEnd();
    T().dialogueNum = 4.5f;
    ButtonHelper::Instance().ShowPanel(2);
    Tap(ButtonHelper::Instance().tutorialReplayPanel->Find("ReplayButton")->Path());
    ASSERT_TRUE(T().DialogueShown());
    EXPECT_TRUE(T().replay);
    for (int i = 0; i < 8; ++i) Next();  // lines 0..3, each completed then passed
    EXPECT_EQ(T().dialogueOrderCount, 5);
    EXPECT_EQ(Shown(), Line(13));
    EXPECT_TRUE(ButtonHelper::Instance().panels[0]->ActiveSelf());
    EXPECT_TRUE(Lit(T().highlight_DemolishButton));
    ReadToEnd();
    EXPECT_EQ(T().dialogueNum, 4.5f);
    EXPECT_FALSE(T().replay);
    // From the last tutorial dialogue on there is nothing to replay.
    T().dialogueNum = 17.5f;
    T().TutoReplayCheckLast();
    EXPECT_FALSE(ButtonHelper::Instance().tutorialReplayPanel->ActiveSelf());
}

// The first dialogue always lets the clock run at speed 1; any other gives back the speed it found,
// and a dialogue started over a running one keeps the speed the second found.
TEST_F(TalkerTest, TheClockComesBackAtTheSpeedTheDialogueFound) {
    ButtonHelper& buttons = ButtonHelper::Instance();
    buttons.GameSpeedChange(2.0f);
    T().DialogueStart(0.0f, false);
    ReadToEnd();
    EXPECT_EQ(Main::Instance().gameSpeed, 1.0f);

    buttons.GameSpeedChange(2.0f);
    T().DialogueStart(5.0f, false);
    EXPECT_EQ(Main::Instance().gameSpeed, 0.0f);
    T().DialogueStart(6.0f, false);
    ReadToEnd();
    EXPECT_EQ(T().dialogueNum, 6.5f);
    EXPECT_EQ(Main::Instance().gameSpeed, 0.0f);
}

// The camera's first drag moves the stage on at once, and the next dialogue opens 0.3 s later.
TEST_F(TalkerTest, TheNextDialogueFollowsTheActionAfterAShortWait) {
    ReadToEnd();
    T().NextDialogueInvoke(1);
    EXPECT_FLOAT_EQ(T().dialogueNum, 0.6f);
    RunSeconds(0.25f);
    EXPECT_FALSE(T().DialogueShown());
    RunSeconds(0.1f);
    EXPECT_TRUE(T().DialogueShown());
    EXPECT_EQ(T().dialogueNum, 1.0f);
    EXPECT_EQ(Shown().substr(0, 4), Line(4).substr(0, 4));
}

// Ending the last dialogue wins the game: the stage becomes 22.6 once, and the game can no longer be
// continued.
TEST_F(TalkerTest, TheLastDialogueEndsAtTheWinningStage) {
    ReadToEnd();
    T().DialogueStart(22.0f, false);
    ReadToEnd();
    EXPECT_FLOAT_EQ(T().dialogueNum, 22.6f);
    ButtonHelper::Instance().MainMenuExit(false);
    ButtonHelper::Instance().ContinueGame();
    EXPECT_TRUE(ButtonHelper::Instance().notYoursPanel->ActiveSelf());
    EXPECT_TRUE(ButtonHelper::Instance().MainMenuCanvas->ActiveSelf());
}

// A frame lies around its controls wherever the layout puts them, at any window size, and is drawn
// only while they show.
TEST_F(TalkerTest, AFrameFollowsItsControlAtAnyWindowSize) {
    ReadToEnd();
    T().DialogueStart(6.0f, false);
    for (int i = 0; i < 4; ++i) Next();  // line 2: the speed buttons
    ASSERT_TRUE(Lit(T().highlight_GameSpeed));
    for (engine::Vec2 canvas : {engine::Vec2{720, 1280}, engine::Vec2{1600, 1000}, engine::Vec2{720, 1600}}) {
        SCOPED_TRACE(canvas.x);
        g.scene.SetCanvasSize(canvas);
        RunFrames(1);
        const engine::Rect frame = T().highlight_GameSpeed.image->node().ScreenRect();
        const engine::Rect a = Node("/InGameCanvas/TopBar/SpeedButton0").ScreenRect();
        const engine::Rect c = Node("/InGameCanvas/TopBar/SpeedButton2").ScreenRect();
        EXPECT_FLOAT_EQ(frame.x, a.x - Talker::kFramePad);
        EXPECT_FLOAT_EQ(frame.y, a.y - Talker::kFramePad);
        EXPECT_FLOAT_EQ(frame.x + frame.w, c.x + c.w + Talker::kFramePad);
        EXPECT_FLOAT_EQ(frame.y + frame.h, c.y + c.h + Talker::kFramePad);
    }
    // The demolish button shows only on the map view; its frame hides with it.
    T().DialogueStart(4.0f, true);
    for (int i = 0; i < 8; ++i) Next();
    ASSERT_TRUE(Lit(T().highlight_DemolishButton));
    ButtonHelper::Instance().ShowPanel(1);
    RunFrames(1);
    EXPECT_TRUE(Lit(T().highlight_DemolishButton));
    EXPECT_FALSE(T().highlight_DemolishButton.image->node().ActiveSelf());
}

// The box keeps clear of what a line lights: above the bottom bar by default, under the top bar
// when the workshop's order controls are lit.
TEST_F(TalkerTest, TheBoxMovesClearOfTheLitControls) {
    ReadToEnd();
    T().DialogueStart(11.0f, false);
    const float bottom = T().dialogueBox->ScreenRect().y;
    auto clear = [&](std::initializer_list<const HighlightFrame*> frames) {
        const engine::Rect box = T().dialogueBox->ScreenRect();
        for (const HighlightFrame* h : frames) {
            const engine::Rect f = h->image->node().ScreenRect();
            EXPECT_TRUE(f.y >= box.y + box.h || f.y + f.h <= box.y) << f.y << " " << box.y;
        }
    };
    for (int i = 0; i < 2; ++i) Next();  // line 1: the part type and the part rows
    RunFrames(1);
    EXPECT_EQ(T().dialogueBox->ScreenRect().y, bottom);
    clear({&T().highlight_Parts, &T().highlight_DetailParts});
    for (int i = 0; i < 2; ++i) Next();  // line 2: quantity, price and manufacture
    ASSERT_TRUE(Lit(T().highlight_Manufacture));
    RunFrames(1);
    const engine::Rect box = T().dialogueBox->ScreenRect();
    EXPECT_LT(box.y, bottom);
    for (const HighlightFrame* h :
         {&T().highlight_Manufacture, &T().highlight_Quantity, &T().highlight_Price}) {
        const engine::Rect f = h->image->node().ScreenRect();
        EXPECT_TRUE(f.y >= box.y + box.h || f.y + f.h <= box.y) << f.y;
    }
    EXPECT_EQ(Talker::ClearestPlace({{0, 0, 10, 10}, {0, 20, 10, 10}}, {{0, 5, 10, 10}, {0, 28, 10, 1}}), 1u);
}

// A language change rewrites the line on screen and the lines to come.
TEST_F(TalkerTest, ALanguageChangeRewritesTheDialogueOnScreen) {
    Next();
    Next();
    Next();  // line 1, whole
    SettingHelper::Instance().SetLanguage(0);
    EXPECT_EQ(Shown(), Line(1));
    EXPECT_FALSE(T().dialogueTyper->IsRevealing());
    ASSERT_EQ(T().dialogueLines.size(), 2u);
    EXPECT_EQ(T().dialogueLines[0], Line(2));
    EXPECT_NE(Line(1).find("은행"), std::string::npos);
    // A line still appearing starts over in the new language.
    Next();
    ASSERT_TRUE(T().dialogueTyper->IsRevealing());
    SettingHelper::Instance().SetLanguage(1);
    EXPECT_EQ(Shown(), Line(2));
    EXPECT_TRUE(T().dialogueTyper->IsRevealing());
    EXPECT_EQ(T().dialogueTyper->Revealed(), 0);
}

// The holds: the first order's timer waits at 210 below stage 8 and the rivals wait with it; the
// first order buys nothing below stage 15. Switching the tutorial off lifts them all.
TEST_F(TalkerTest, TheTutorialHoldsTheFirstOrderAndTheRivals) {
    ReadToEnd();
    MarketManager& market = MarketManager::Instance();
    T().dialogueNum = 7.5f;
    market.timer_Order = 209.9f;
    RunSeconds(1.0f);
    EXPECT_EQ(market.timer_Order, MarketManager::TutorialOrderHold);
    EXPECT_TRUE(market.FirstOrderHeld());
    EXPECT_TRUE(RivalHelper::Instance().TickHeld());
    JournalHelper::Instance().tutorialHide = true;
    EXPECT_FALSE(market.FirstOrderHeld());
    RunSeconds(1.0f);
    EXPECT_GT(market.timer_Order, MarketManager::TutorialOrderHold);

    JournalHelper::Instance().tutorialHide = false;
    T().dialogueNum = 8.5f;
    market.timer_Order = 299.99f;
    RunSeconds(0.1f);
    ASSERT_TRUE(market.currentOrder.open);
    // Opening the first order starts dialogue 9, whatever the stage.
    EXPECT_EQ(T().dialogueNum, 9.0f);
    ReadToEnd();
    T().dialogueNum = 14.5f;
    market.timer_Purchase = 29.0f;
    RunSeconds(2.0f);
    EXPECT_EQ(market.timer_Purchase, 0.0f);
    T().dialogueNum = 15.5f;
    RunSeconds(2.0f);
    EXPECT_GT(market.timer_Purchase, 1.0f);
}

// Leaving during a dialogue and continuing starts it again from its first line; a new game without
// the tutorial shows nothing of the old one.
TEST_F(TalkerTest, ContinuingRestartsTheDialogueAndANewGameClearsIt) {
    Next();
    Next();
    ASSERT_EQ(T().dialogueOrderCount, 2);
    ButtonHelper::Instance().MainMenuExit(false);
    ButtonHelper::Instance().ContinueGame();
    EXPECT_TRUE(T().DialogueShown());
    EXPECT_EQ(T().dialogueOrderCount, 1);
    EXPECT_EQ(Shown(), Line(0));

    ButtonHelper::Instance().MainMenuExit(false);
    g.withTutorial = false;
    StartNewGame();
    EXPECT_FALSE(T().DialogueShown());
    EXPECT_TRUE(JournalHelper::Instance().tutorialHide);
    EXPECT_EQ(T().dialogueNum, 0.0f);
    EXPECT_EQ(Main::Instance().gameSpeed, 1.0f);
    EXPECT_FALSE(ButtonHelper::Instance().tutorialReplayPanel->ActiveSelf());
}

// The stage and the tutorial choice go into the game file; a stage the game cannot stand at comes
// back as 0.
TEST_F(TalkerTest, TheStageIsSavedAndADamagedOneStartsOver) {
    T().dialogueNum = 12.5f;
    JournalHelper::Instance().tutorialHide = true;
    PlayerData data;
    SaveSections::Capture(data);
    EXPECT_EQ(data.dialogue.dialogueNum, 12.5f);
    EXPECT_TRUE(data.journal.tutorialHide);
    T().dialogueNum = 0.0f;
    JournalHelper::Instance().tutorialHide = false;
    SaveSections::Restore(data);
    EXPECT_EQ(T().dialogueNum, 12.5f);
    EXPECT_TRUE(JournalHelper::Instance().tutorialHide);
    for (float bad : {-0.5f, 40.0f, std::numeric_limits<float>::quiet_NaN()}) {
        data.dialogue.dialogueNum = bad;
        SaveSections::Restore(data);
        EXPECT_EQ(T().dialogueNum, 0.0f) << bad;
    }
    EXPECT_TRUE(IsSoundStage(22.6f));
}

}  // namespace
}  // namespace gunworks::testing
