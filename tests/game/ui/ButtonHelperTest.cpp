/*
 * Drives the game's screens by tapping nodes through their scene paths, by pressing the back key
 * or by calling ButtonHelper directly, then checks which panels show, the speed and pause held by
 * Main, and the sound cues played. The fixture stops at the main menu once loading is done, so a
 * test that needs a running game calls EnterGame first. Panels, Main and the scene are shared
 * state that the steps of a test build on, so their order matters. Reading the recorded cues also
 * removes them, which is why tests discard old ones before the action they measure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Widget.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class ButtonHelperTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // No game is started here, so a test body begins on the main menu. MainMenuPagesAndExit
        // and ContinueIsDisabledWithoutAGame depend on that.
        FinishLoading();
    }
    ButtonHelper& buttons() { return ButtonHelper::Instance(); }
    // A failing ASSERT leaves only this helper and the calling test runs on, so a failure here
    // explains the ones that follow it.
    void EnterGame() {
        StartNewGame();
        ASSERT_TRUE(Node("/InGameCanvas").ActiveInHierarchy());
    }
    // Taking the cues empties the record, so cues with other numbers are lost as well: a second
    // call for a different cue would find nothing. A test that needs more than the count takes the
    // list itself.
    int CuesOf(int cue) {
        int n = 0;
        for (const engine::PlayedCue& c : g.TakeCues()) n += c.cue == cue;
        return n;
    }
};

// The tint of a speed button that is not the selected one.
const engine::Color kWhite{1, 1, 1, 1};

// Asked speeds other than 0 and 2 end as 1, so both 1.5 and -1 give 1. The cases run in sequence
// on the same state: the repeated 2 shows that asking for the current speed again keeps it instead
// of toggling it.
TEST_F(ButtonHelperTest, SpeedChangeKeepsZeroOneOrTwoAndHighlightsOneButton) {
    struct Case {
        float asked;
        float speed;
        size_t lit;
    };
    const Case cases[] = {{0, 0, 0},  {2, 2, 2}, {1, 1, 1}, {1.5f, 1, 1},
                          {-1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        buttons().GameSpeedChange(c.asked);
        EXPECT_EQ(Main::Instance().gameSpeed, c.speed) << "asked " << c.asked;
        // The lit index equals the resulting speed, and checking all three buttons proves that the
        // previous highlight was cleared, not just that a new one was set.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(buttons().speedButton[i]->color, i == c.lit ? ButtonHelper::highlightColor : kWhite)
                << "asked " << c.asked << ", button " << i;
    }
}

TEST_F(ButtonHelperTest, SpeedButtonsAnswerTaps) {
    EnterGame();
    // Each tap asks for a speed different from the one before it, so a dead button cannot pass on
    // the value left by the previous tap.
    for (int i : {2, 0, 1}) {
        Tap("/InGameCanvas/TopBar/SpeedButton" + std::to_string(i));
        EXPECT_EQ(Main::Instance().gameSpeed, static_cast<float>(i));
        EXPECT_EQ(buttons().speedButton[static_cast<size_t>(i)]->color, ButtonHelper::highlightColor);
    }
}

TEST_F(ButtonHelperTest, EachPanelShowsAloneWithItsBottomEdgeAndButtons) {
    EnterGame();
    for (bool notch : {false, true}) {
        buttons().notch = notch;
        // The order visits panels 1 to 5 and returns to the map both from the last of them and
        // from the middle, so showing a panel is tested from several starting points.
        for (int num : {1, 2, 3, 4, 5, 0, 3, 0}) {
            SCOPED_TRACE("panel " + std::to_string(num) + (notch ? " notched" : ""));
            buttons().ShowPanel(num);
            for (int i = 0; i < ButtonHelper::kPanelCount; ++i)
                EXPECT_EQ(buttons().panels[static_cast<size_t>(i)]->ActiveInHierarchy(), i == num) << i;
            const bool map = num == 0;
            // The top edge is -475 on the map and -96 on the other panels, and a notch takes 40
            // more off either: -515 and -136.
            EXPECT_EQ(buttons().BottomPanelTop(), (map ? -475.0f : -96.0f) - (notch ? 40.0f : 0.0f));
            // The two buttons replace each other: demolishing belongs to the map view, and going
            // back is offered only away from it.
            EXPECT_EQ(buttons().BackButton->ActiveInHierarchy(), !map);
            EXPECT_EQ(buttons().DemolishButton->ActiveInHierarchy(), map);
            // A new company has no objective: the box shows in neither form.
            EXPECT_FALSE(buttons().objectivePanel->ActiveSelf());
            EXPECT_FALSE(buttons().objectivePanelHide->ActiveSelf());
        }
    }
    // With an objective the box comes with the map view, its collapsed form with the other panels.
    buttons().hasObjective = true;
    // The flag was set directly, without any refresh, so the box appears only because ShowPanel
    // looks at the flag again on each call.
    for (int num : {1, 0, 4, 0}) {
        buttons().ShowPanel(num);
        EXPECT_EQ(buttons().objectivePanel->ActiveInHierarchy(), num == 0) << num;
        EXPECT_EQ(buttons().objectivePanelHide->ActiveSelf(), num != 0) << num;
    }
    // A panel number that does not exist changes nothing.
    buttons().ShowPanel(9);
    // Both numbers lie outside the range ShowPanel accepts. The number kPanelCount itself is valid
    // and opens the in-game menu, which is why the menu is checked here too.
    buttons().ShowPanel(-1);
    EXPECT_TRUE(buttons().panels[0]->ActiveInHierarchy());
    EXPECT_FALSE(buttons().menu->ActiveInHierarchy());
}

// The objective box and its collapsed form cover neither the headquarters at the camera's reset
// position nor the bottom bar, on a phone, a taller phone and a wide window (1600 x 900).
TEST_F(ButtonHelperTest, TheObjectiveBoxLeavesTheHeadquartersAndTheBarFree) {
    // The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x
    // = 100 and another starting at 100 may sit side by side.
    auto overlap = [](engine::Rect a, engine::Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // The wide case keeps the reference height of 1280 and scales 1600 x 900 to it: 1600 / 900 *
    // 1280 is about 2276.
    for (engine::Vec2 canvas : {engine::Vec2{720, 1280}, engine::Vec2{720, 1600}, engine::Vec2{2276, 1280}}) {
        SCOPED_TRACE(std::to_string(canvas.x) + " x " + std::to_string(canvas.y));
        g.scene.SetCanvasSize(canvas);
        // The camera keeps its own screen size. It must match the canvas, because the headquarters
        // is projected through the camera and then compared with rectangles laid out on the
        // canvas.
        g.camera.screenSize = canvas;
        EnterGame();
        buttons().hasObjective = true;
        const engine::WorldRect hq = RandomGeneration::Instance().headquarters->Bounds();
        // World y grows upward and screen y downward, so the corner with the least x and the
        // greatest y becomes the top left of the screen rectangle. Taking the corners the other
        // way round would give a negative height and make the overlap test meaningless.
        const engine::Vec2 a = g.camera.WorldToScreen({hq.min.x, hq.max.y});
        const engine::Vec2 b = g.camera.WorldToScreen({hq.max.x, hq.min.y});
        const engine::Rect hqRect{a.x, a.y, b.x - a.x, b.y - a.y};
        // Guards the checks below: an empty or tiny rectangle would let them pass without proving
        // anything.
        ASSERT_GT(hqRect.w, 100.0f);
        const engine::Rect bar = Node("/InGameCanvas/Body/BottomPanel/BottomBar").ScreenRect();
        for (bool open : {true, false}) {
            buttons().ObjectivePanelShow(open);
            // ObjectivePanelShow picks one of two separate nodes, the full box or its collapsed
            // form, and both have to keep clear of the same areas.
            const engine::Node& shown = open ? *buttons().objectivePanel : *buttons().objectivePanelHide;
            ASSERT_TRUE(shown.ActiveInHierarchy());
            const engine::Rect r = shown.ScreenRect();
            EXPECT_FALSE(overlap(r, hqRect)) << shown.Path();
            EXPECT_FALSE(overlap(r, bar)) << shown.Path();
            EXPECT_FALSE(overlap(r, buttons().DemolishButton->ScreenRect())) << shown.Path();
            EXPECT_FALSE(overlap(r, Node("/InGameCanvas/Body/BottomPanel/MapPanel/MapInfo").ScreenRect()))
                << shown.Path();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= canvas.x && r.y + r.h <= canvas.y)
                << shown.Path();
        }
        // On a wide window the box keeps a phone's width.
        EXPECT_LE(buttons().objectivePanel->ScreenRect().w, 720.0f);
        // Returns to the main menu so that the next canvas size starts a new game from there.
        buttons().MainMenuExit(false);
    }
}

TEST_F(ButtonHelperTest, BottomBarOpensPanelsAndTheMenu) {
    EnterGame();
    const char* bar = "/InGameCanvas/Body/BottomPanel/BottomBar/";
    Tap(std::string(bar) + "JournalButton");
    EXPECT_TRUE(buttons().panels[4]->ActiveInHierarchy());
    // The journal opens on its first page without a tab being tapped.
    EXPECT_TRUE(buttons().journalPanels[0]->ActiveInHierarchy());
    Tap("/InGameCanvas/Body/BottomPanel/BackButton");
    EXPECT_TRUE(buttons().panels[0]->ActiveInHierarchy());

    Tap(std::string(bar) + "MenuButton");
    EXPECT_TRUE(buttons().menu->ActiveInHierarchy());
    EXPECT_TRUE(buttons().base_panel[0]->ActiveInHierarchy());
    // Opening the menu pauses the game, and Continue has to undo both, or the game would stay
    // frozen behind a closed menu.
    EXPECT_TRUE(Main::Instance().pause);
    Tap("/InGameCanvas/Menu/BasePanel/ContinueButton");
    EXPECT_FALSE(buttons().menu->ActiveInHierarchy());
    EXPECT_FALSE(Main::Instance().pause);
}

TEST_F(ButtonHelperTest, PagesSwitchWithinPanelsAndMenus) {
    EnterGame();
    // The tab of the page shown looks selected, and only that one.
    auto selected = [&](const char* tabs, std::vector<const char*> names) {
        // The names of the lit tabs are run together, so one comparison checks both sides: two lit
        // tabs would give "ProductionTabFirearmTab" and no lit tab an empty string.
        std::string on;
        // ActiveSelf reads the marker's own flag whatever its parents show. The last check of this
        // test needs that, as it runs on the main menu, where the in-game canvas is hidden.
        for (const char* name : names)
            if (Node(std::string(tabs) + name + "/Selected").ActiveSelf()) on += name;
        return on;
    };
    const char* research = "/InGameCanvas/Body/BottomPanel/ResearchPanel/";
    const char* journal = "/InGameCanvas/Body/BottomPanel/JournalPanel/Tabs/";
    buttons().ShowPanel(1);
    EXPECT_EQ(selected(research, {"ProductionTab", "FirearmTab"}), "ProductionTab");
    Tap("/InGameCanvas/Body/BottomPanel/ResearchPanel/FirearmTab");
    EXPECT_FALSE(buttons().researchPanels[0]->ActiveInHierarchy());
    EXPECT_TRUE(buttons().researchPanels[1]->ActiveInHierarchy());
    EXPECT_EQ(selected(research, {"ProductionTab", "FirearmTab"}), "FirearmTab");
    buttons().ShowPanel(4);
    EXPECT_EQ(selected(journal, {"CompanyTab", "ObjectiveTab"}), "CompanyTab");
    Tap("/InGameCanvas/Body/BottomPanel/JournalPanel/Tabs/ObjectiveTab");
    EXPECT_FALSE(buttons().journalPanels[0]->ActiveInHierarchy());
    EXPECT_TRUE(buttons().journalPanels[1]->ActiveInHierarchy());
    EXPECT_EQ(selected(journal, {"CompanyTab", "ObjectiveTab"}), "ObjectiveTab");
    // Opening the journal again starts on its first page.
    buttons().ShowPanel(4);
    EXPECT_TRUE(buttons().journalPanels[0]->ActiveInHierarchy());
    EXPECT_EQ(selected(journal, {"CompanyTab", "ObjectiveTab"}), "CompanyTab");

    // One past the last panel is the in-game menu, which opens on its base page.
    buttons().ShowPanel(ButtonHelper::kPanelCount);
    Tap("/InGameCanvas/Menu/BasePanel/SettingsButton");
    EXPECT_TRUE(buttons().option_panel[0]->ActiveInHierarchy());
    EXPECT_FALSE(buttons().base_panel[0]->ActiveInHierarchy());
    Tap("/InGameCanvas/Menu/OptionPanel/BackButton");
    EXPECT_TRUE(buttons().base_panel[0]->ActiveInHierarchy());
    EXPECT_FALSE(buttons().option_panel[0]->ActiveInHierarchy());
    // Back on the main menu the research panel is reset to its first page, and its tab with it.
    buttons().MainMenuExit(false);
    EXPECT_EQ(selected(research, {"ProductionTab", "FirearmTab"}), "ProductionTab");
}

TEST_F(ButtonHelperTest, BackToTheMainMenuAndContinue) {
    EnterGame();
    // These three calls leave the defaults on purpose: another panel, the second research page and
    // the open menu. Without them the resets checked at the end would hold from the start.
    buttons().ShowPanel(2);
    buttons().ResearchPanelShow(1);
    buttons().ShowPanel(ButtonHelper::kPanelCount);
    g.sound.Stop(engine::AudioSource::Music);
    Tap("/InGameCanvas/Menu/BasePanel/MainMenuButton");
    EXPECT_TRUE(buttons().MainMenuCanvas->ActiveInHierarchy());
    EXPECT_FALSE(buttons().InGameCanvas->ActiveInHierarchy());
    EXPECT_TRUE(buttons().base_panel[1]->ActiveInHierarchy());
    EXPECT_TRUE(Main::Instance().pause);
    // The music comes back if it had stopped.
    EXPECT_TRUE(g.sound.IsPlaying(engine::AudioSource::Music));

    // Stops the clock while on the main menu, to show that Continue sets the speed to 1 instead of
    // keeping the last choice.
    buttons().GameSpeedChange(0);
    Tap("/MainMenuCanvas/BasePanel/ContinueButton");
    EXPECT_TRUE(buttons().InGameCanvas->ActiveInHierarchy());
    EXPECT_FALSE(buttons().menu->ActiveInHierarchy());
    EXPECT_FALSE(Main::Instance().pause);
    EXPECT_EQ(Main::Instance().gameSpeed, 1.0f);
    // The game comes back on the map view with every list at its start.
    EXPECT_TRUE(buttons().panels[0]->ActiveInHierarchy());
    EXPECT_EQ(buttons().BottomPanelTop(), -475.0f);
    // ActiveSelf again, because the research panel around this page is hidden while the map view
    // shows.
    EXPECT_TRUE(buttons().researchPanels[0]->ActiveSelf());
}

// Continue is live only while there is a game to continue, and looks it: a disabled button is drawn
// dimmed, caption and all.
TEST_F(ButtonHelperTest, ContinueIsDisabledWithoutAGame) {
    engine::Node& node = Node("/MainMenuCanvas/BasePanel/ContinueButton");
    // The reference stays on the same widget for the whole test, so the later check sees this very
    // button turn from disabled to enabled.
    const engine::Button& button = *node.Get<engine::Button>();
    EXPECT_FALSE(button.interactable);
    g.TakeCues();
    Tap(node);
    // Cue 4 is the click, so a disabled button must stay silent as well as do nothing.
    EXPECT_EQ(CuesOf(4), 0);
    EXPECT_TRUE(buttons().MainMenuCanvas->ActiveInHierarchy());
    EnterGame();
    buttons().MainMenuExit(false);
    RunFrames(1);
    EXPECT_TRUE(button.interactable);
    Tap(node);
    EXPECT_TRUE(buttons().InGameCanvas->ActiveInHierarchy());
}

TEST_F(ButtonHelperTest, EndPanelsLeadToTheMainMenu) {
    EnterGame();
    for (const char* panel : {"/InGameCanvas/GameOverPanel", "/InGameCanvas/GameWinPanel"}) {
        SCOPED_TRACE(panel);
        // Each round ends on the main menu, so the game has to be entered again before the next
        // panel can be tapped.
        EnterGame();
        Node(panel).SetActive(true);
        Tap(std::string(panel) + "/MainMenuButton");
        // The button must switch the panel itself off. ActiveInHierarchy would be false anyway
        // once the in-game canvas is hidden, and the panel could then reappear over the next game.
        EXPECT_FALSE(Node(panel).ActiveSelf());
        EXPECT_TRUE(buttons().MainMenuCanvas->ActiveInHierarchy());
        EXPECT_TRUE(Main::Instance().pause);
    }
}

TEST_F(ButtonHelperTest, BackKeyOffTheMapReturnsOnceWithAClick) {
    EnterGame();
    g.TakeCues();
    // On the map view the key does nothing.
    g.input.SetBackHeld(true);
    RunFrames(3);
    g.input.SetBackHeld(false);
    EXPECT_EQ(CuesOf(4), 0);

    buttons().ShowPanel(1);
    g.input.SetBackHeld(true);
    // The key stays down for five frames but counts as one press, so exactly one cue is expected
    // below. Acting on the held state would be caught by that count.
    RunFrames(5);
    g.input.SetBackHeld(false);
    EXPECT_TRUE(buttons().panels[0]->ActiveInHierarchy());
    const auto cues = g.TakeCues();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].cue, 4);
    EXPECT_EQ(cues[0].volume, 1.0f);
}

// A press that begins and ends between two frames is not lost.
TEST_F(ButtonHelperTest, ABackKeyPressShorterThanAFrameCounts) {
    EnterGame();
    buttons().ShowPanel(3);
    g.TakeCues();
    // Both calls come before the next frame runs. Looking only at whether the key is down during
    // the frame would find it already up, so the press itself has to be remembered.
    g.SetBackKey(true);
    g.SetBackKey(false);
    RunFrames(1);
    EXPECT_TRUE(buttons().panels[0]->ActiveInHierarchy());
    EXPECT_EQ(CuesOf(4), 1);
}

// On the main menu one press closes the page on top with the click; on the main page it does nothing.
TEST_F(ButtonHelperTest, BackKeyOnTheMainMenuClosesThePageOnTop) {
    // A game must exist first: starting another one then asks for confirmation, and the last check
    // can show that the map was kept.
    EnterGame();
    buttons().MainMenuExit(false);
    NewGameSetting& page = NewGameSetting::Instance();
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> closed;
    } cases[] = {
        {"settings", [&] { buttons().OptionShow(1); },
         [&] { return !buttons().option_panel[1]->ActiveSelf(); }},
        {"records", [&] { buttons().RecordPanelShow(true); },
         [&] { return !buttons().recordPanels->ActiveSelf(); }},
        {"new game", [&] { buttons().NewGamePanelShow(true); },
         [&] { return !buttons().newgame_panel->ActiveSelf(); }},
        {"not yours", [&] { buttons().notYoursPanel->SetActive(true); },
         [&] { return !buttons().notYoursPanel->ActiveSelf(); }},
        // The confirmation before a game is replaced goes first, as No: the game stays.
        {"confirmation",
         [&] {
             // Stacks two layers, the page and the confirmation over it, so this case shows that
             // one press removes only the upper one.
             buttons().NewGamePanelShow(true);
             page.GameStartPopUp();
         },
         [&] { return !page.newgamePopUp->ActiveSelf() && buttons().newgame_panel->ActiveSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        g.TakeCues();
        g.SetBackKey(true);
        // Holding the key for three frames would close both layers of the confirmation case, or
        // click more than once, if a press were counted per frame.
        RunFrames(3);
        g.SetBackKey(false);
        RunFrames(1);
        EXPECT_TRUE(c.closed());
        EXPECT_EQ(CuesOf(4), 1);
        EXPECT_TRUE(buttons().MainMenuCanvas->ActiveInHierarchy());
        EXPECT_FALSE(buttons().InGameCanvas->ActiveInHierarchy());
        // The confirmation case leaves the new-game page open by design. Closing it brings the
        // main page back for the next case and for the check after the loop.
        buttons().NewGamePanelShow(false);
    }
    ASSERT_TRUE(buttons().base_panel[1]->ActiveInHierarchy());
    g.SetBackKey(true);
    g.SetBackKey(false);
    RunFrames(2);
    EXPECT_EQ(CuesOf(4), 0);
    EXPECT_TRUE(buttons().base_panel[1]->ActiveInHierarchy());
    // On the main page the key must not act as Quit either.
    EXPECT_FALSE(g.quitRequested);
    EXPECT_TRUE(RandomGeneration::Instance().buildingMap.has_value());
}

TEST_F(ButtonHelperTest, ClickSoundPlaysItsCueAndZeroMeansTheClick) {
    g.TakeCues();
    buttons().ZClickSound(0);
    buttons().ZClickSound(7);
    const auto cues = g.TakeCues();
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].cue, 4);
    EXPECT_EQ(cues[1].cue, 7);
}

TEST_F(ButtonHelperTest, MainMenuPagesAndExit) {
    Tap("/MainMenuCanvas/BasePanel/SettingsButton");
    EXPECT_TRUE(buttons().option_panel[1]->ActiveInHierarchy());
    Tap("/MainMenuCanvas/OptionPanel/BackButton");
    EXPECT_TRUE(buttons().base_panel[1]->ActiveInHierarchy());

    Tap("/MainMenuCanvas/BasePanel/RecordsButton");
    EXPECT_TRUE(buttons().recordPanels->ActiveInHierarchy());
    Tap("/MainMenuCanvas/RecordPanel/CloseButton");
    EXPECT_FALSE(buttons().recordPanels->ActiveInHierarchy());

    // The panel is switched on by hand because this test only covers how it closes.
    buttons().notYoursPanel->SetActive(true);
    Tap("/MainMenuCanvas/NotYoursPanel/CloseButton");
    EXPECT_FALSE(buttons().notYoursPanel->ActiveInHierarchy());

    Tap("/MainMenuCanvas/BasePanel/NewGameButton");
    EXPECT_FALSE(buttons().base_panel[1]->ActiveInHierarchy());
    buttons().NewGamePanelShow(false);
    EXPECT_TRUE(buttons().base_panel[1]->ActiveInHierarchy());

    // Checked just before the tap, so that the request can come only from the Quit button and not
    // from one of the pages closed earlier.
    EXPECT_FALSE(g.quitRequested);
    Tap("/MainMenuCanvas/BasePanel/QuitButton");
    EXPECT_TRUE(g.quitRequested);
}

// Every control of the game screens is a comfortable touch target and lies on the canvas, also on
// a window wider than the reference. The in-game panels share the bottom panel, whose top moves with
// the panel shown, so each panel is looked at while it shows.
TEST_F(ButtonHelperTest, ButtonsAreLargeEnoughAndOnScreen) {
    for (engine::Vec2 canvas : {engine::Vec2{720, 1280}, engine::Vec2{960, 1280}, engine::Vec2{720, 1560}}) {
        g.scene.SetCanvasSize(canvas);
        int buttonsSeen = 0;
        // A button inside a scroll view may lie outside the screen until it is scrolled to; a hidden
        // panel is not on the screen at all.
        std::function<void(const engine::Node&, bool)> visit = [&](const engine::Node& n, bool scrolled) {
            for (auto& c : n.Children()) {
                // Skips the whole subtree of a hidden panel. A hidden node without this tag is
                // still measured, so a button switched off for the moment must have a proper size
                // and place too.
                if (c->tag == "panel" && !c->ActiveSelf()) continue;
                if (c->Get<engine::Button>()) {
                    ++buttonsSeen;
                    const engine::Rect r = c->ScreenRect();
                    EXPECT_GE(std::min(r.w, r.h), 88.0f) << c->Path();
                    if (!scrolled) {
                        // Half a unit of slack absorbs rounding in the layout: on a 720-wide
                        // canvas a right edge at 720.4 passes and one at 720.6 fails.
                        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= canvas.x + 0.5f &&
                                    r.y + r.h <= canvas.y + 0.5f)
                            << c->Path() << " at " << r.x << ", " << r.y << " on " << canvas.x << " x "
                            << canvas.y;
                    }
                }
                // The flag is passed down and stays set for everything below a scroll view,
                // however deep. Such buttons skip the position check but still need the minimum
                // size.
                visit(*c, scrolled || c->Get<engine::ScrollView>() != nullptr);
            }
        };
        for (int panel = 0; panel < ButtonHelper::kPanelCount; ++panel) {
            SCOPED_TRACE("panel " + std::to_string(panel));
            buttons().ShowPanel(panel);
            visit(g.scene.Root(), false);
        }
        // The count adds up over the panels, so a button they share is counted once for each. It
        // guards against a walk that finds next to nothing and therefore passes.
        EXPECT_GT(buttonsSeen, 30);
    }
}

}  // namespace
}  // namespace gunworks::testing
