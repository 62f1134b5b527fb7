/*
 * Checks the game's clock and life cycle: the loading screen, the version text, the speed and hold
 * of game time, and the creation and removal of whole games. Most tests step a booted game frame
 * by frame, at 60 frames a second, and read its state by name through the console. The last two
 * build their own hosts, because they watch what is left after a game is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/audio/ClipTable.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/lifecycle/Main.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

using MainTest = GameFixture;

std::string LabelText(engine::Node& n) {
    return n.Get<engine::Label>()->Text();
}

TEST_F(MainTest, LoadingScreenCountsDotsThenShowsTheMainMenu) {
    engine::Node& canvas = Node("/LoadingCanvas");
    engine::Node& line = Node("/LoadingCanvas/LoadingText");
    EXPECT_TRUE(canvas.ActiveInHierarchy());
    EXPECT_TRUE(Get("Main.loading").AsBool());
    EXPECT_TRUE(Get("Main.pause").AsBool());
    // The first step of the routine has set the speed already, in the same frame.
    EXPECT_EQ(Get("Main.gameSpeed").AsFloat(), 1.0);

    // Each line stands for 0.2 s; look in the middle of each.
    struct Step {
        int frame;
        const char* text;
    };
    // 0.2 s is 12 frames, so the lines change near frames 12, 24, 36 and 48, and the middles lie
    // at 6, 18, 30, 42 and 54. A frame of drift in the summed time cannot change the result.
    const Step steps[] = {
        {6, "LOADING..."}, {18, "LOADING.."}, {30, "LOADING."}, {42, "LOADING.."}, {54, "LOADING..."}};
    int at = 0;
    for (const Step& s : steps) {
        // The steps hold frame numbers counted from the start, so only the difference is run.
        RunFrames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(LabelText(line), s.text) << "frame " << s.frame;
        EXPECT_TRUE(canvas.ActiveInHierarchy()) << "frame " << s.frame;
        EXPECT_TRUE(Get("Main.loading").AsBool()) << "frame " << s.frame;
    }
    EXPECT_FALSE(g.sound.IsPlaying(engine::AudioSource::Music));

    RunFrames(66 - at);  // 1.1 s
    EXPECT_FALSE(canvas.ActiveInHierarchy());
    EXPECT_FALSE(Get("Main.loading").AsBool());
    // The main menu is up, so the game is held.
    EXPECT_TRUE(Node("/MainMenuCanvas").ActiveInHierarchy());
    EXPECT_TRUE(Get("Main.pause").AsBool());
    EXPECT_EQ(g.sound.PlayingCue(engine::AudioSource::Music), engine::ClipTable::kMusicCue);
    // No game time ran while loading or on the main menu.
    EXPECT_EQ(Get("Main.gameSeconds").AsFloat(), 0.0);
}

TEST_F(MainTest, LoadingEndsOnTheFrameOneSecondIn) {
    // Still loading after 59 frames and done after 61, so the end may fall on frame 60 or 61.
    // Sixty steps of 1/60 s need not add up to exactly one second.
    RunFrames(59);
    EXPECT_TRUE(Get("Main.loading").AsBool());
    RunFrames(2);
    EXPECT_FALSE(Get("Main.loading").AsBool());
}

TEST(MainVersion, TextFromTheVersionNumber) {
    struct Case {
        int version;
        const char* text;
    };
    for (const Case& c :
         {Case{106, "ver 1.0.6"}, Case{0, "ver 0.0.0"}, Case{1234, "ver 12.3.4"}, Case{99, "ver 0.9.9"}})
        EXPECT_EQ(Main::VersionText(c.version), c.text);
}

TEST_F(MainTest, VersionShowsInEveryVersionLabel) {
    EXPECT_EQ(LabelText(Node("/LoadingCanvas/VersionText")), "ver 1.0.6");
    EXPECT_EQ(LabelText(Node("/MainMenuCanvas/VersionText")), "ver 1.0.6");
    EXPECT_EQ(Get("Main.versionText.Count").AsInt(), 2);
}

TEST_F(MainTest, GameTimeRunsOnlyWhilePlayingAndScalesWithSpeed) {
    FinishLoading();
    ButtonHelper& buttons = ButtonHelper::Instance();
    StartNewGame();
    EXPECT_FALSE(Get("Main.pause").AsBool());

    struct Case {
        float speed;
        double seconds;  // game seconds over 60 frames
    };
    for (const Case& c : {Case{1, 1.0}, Case{2, 2.0}, Case{0, 0.0}}) {
        buttons.GameSpeedChange(c.speed);
        // Game time keeps adding up over the cases, so each one measures the difference from its
        // own start.
        const double before = Get("Main.gameSeconds").AsFloat();
        RunFrames(60);
        EXPECT_NEAR(Get("Main.gameSeconds").AsFloat() - before, c.seconds, 1e-4) << "speed " << c.speed;
    }

    // The in-game menu holds the clock whatever the speed.
    buttons.GameSpeedChange(2);
    // kPanelCount, used here as a panel index, opens the in-game menu. Speed 2 is set first so
    // that a clock standing still can only come from the hold.
    buttons.ShowPanel(ButtonHelper::kPanelCount);
    const double held = Get("Main.gameSeconds").AsFloat();
    RunFrames(60);
    EXPECT_EQ(Get("Main.gameSeconds").AsFloat(), held);
}

TEST_F(MainTest, BackFromTheBackgroundTheGameStandsStill) {
    FinishLoading();
    StartNewGame();
    ButtonHelper::Instance().GameSpeedChange(2);
    g.game->OnAppEvent(engine::AppEvent::FocusLost);
    EXPECT_EQ(Get("Main.gameSpeed").AsFloat(), 2.0);
    g.game->OnAppEvent(engine::AppEvent::FocusGained);
    // The speed drops to 0 on the return and not on the loss of focus. The highlight has to move
    // with it, from button 2 to button 0, since the buttons are indexed by speed.
    EXPECT_EQ(Get("Main.gameSpeed").AsFloat(), 0.0);
    EXPECT_EQ(ButtonHelper::Instance().speedButton[0]->color, ButtonHelper::highlightColor);
    EXPECT_EQ(ButtonHelper::Instance().speedButton[2]->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(MainTest, ResetGameRunsTheClockAtSpeedOne) {
    FinishLoading();
    // Speed 0 is set first so that the 1 read below must come from the reset.
    ButtonHelper::Instance().GameSpeedChange(0);
    g.console.Call("Main.ResetGame", {});
    EXPECT_EQ(Get("Main.gameSpeed").AsFloat(), 1.0);
    // The reset leaves the hold as it was.
    EXPECT_TRUE(Get("Main.pause").AsBool());
}

TEST(GameInstances, EachGameHasItsOwnManagers) {
    // This holds only if every earlier test in the process has destroyed its game.
    EXPECT_FALSE(Game::Exists());
    EXPECT_THROW(Game::Current(), std::logic_error);
    {
        // The inner block destroys the first game before the second is made. Its speed of 2 would
        // show in the second if any state were carried over.
        HeadlessGame first;
        first.Boot();
        first.RunSeconds(1.1f);
        first.StartNewGame();
        ButtonHelper::Instance().GameSpeedChange(2);
        EXPECT_EQ(&Game::Current(), first.game.get());
    }
    EXPECT_FALSE(Game::Exists());
    HeadlessGame second;
    // The game is current as soon as its host is constructed; Boot only starts it.
    EXPECT_EQ(&Game::Current(), second.game.get());
    // Nothing of the first game is left: created, not started.
    EXPECT_EQ(Main::Instance().gameSpeed, 0.0f);
    second.Boot();
    EXPECT_TRUE(Main::Instance().loading);
}

TEST(GameInstances, AGameLeavesTheSharedServicesClean) {
    HeadlessGame host;
    host.Boot();
    const size_t nodes = host.scene.Root().ChildCount();
    // Nodes and routines must exist beforehand, or the zero counts after the reset would prove
    // nothing.
    EXPECT_GT(nodes, 0u);
    EXPECT_GT(host.scheduler.Count(), 0u);  // the loading routine
    // Only the game is destroyed; the scene, scheduler and console belong to the host and live on.
    // Whatever the game put into them must go with it, because a routine or console name left
    // behind would reach a destroyed object.
    host.game.reset();
    EXPECT_EQ(host.scene.Root().ChildCount(), 0u);
    EXPECT_EQ(host.scheduler.Count(), 0u);
    EXPECT_THROW(host.console.Get("Main.loading"), engine::ConsoleError);
    host.RunFrames(3);  // no frame step of the gone game runs
}

}  // namespace
}  // namespace gunworks::testing
