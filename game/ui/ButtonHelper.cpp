/*
 * Decides which canvas, panel and page is on screen. Bind looks up the nodes and ties buttons and
 * console operations to the methods here, so it has to run before Start or any other call. Each
 * switch hides the siblings and then shows the chosen node. ShowPanel is the centre of the in-game
 * part: the bottom bar, the back button and the back key go through it, and it also resets the
 * content of the panel it opens. ContinueGame and MainMenuExit swap the in-game and main menu
 * canvases, and the clock is steered through the pause flag and gameSpeed of Main.
 */
#include "game/ui/ButtonHelper.h"

#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollView.h"
#include "game/buildings/ProductionManager.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/saves/AutosaveHelper.h"
#include "game/stats/StatsHelper.h"
#include "game/ui/NoticeHistory.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

// A null node is skipped, so callers can pass optional nodes without testing them.
void SetActive(engine::Node* n, bool active) {
    if (n) n->SetActive(active);
}

// Tab `num` of a row looks selected, the others not.
template <class Tabs>
void MarkSelectedTab(const Tabs& tabs, size_t num) {
    // Each tab is written on every call, so the earlier selection is cleared without having to be
    // remembered.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) SetActive(tabs[i]->Find("Selected"), i == num);
}

}  // namespace

void ButtonHelper::Bind(engine::Binder& b) {
    InGameCanvas = &b.Need<engine::Node>("/InGameCanvas");
    MainMenuCanvas = &b.Need<engine::Node>("/MainMenuCanvas");
    EventCutSceneCanvas = &b.Need<engine::Node>("/EventCutSceneCanvas");

    const std::string bottom = "/InGameCanvas/Body/BottomPanel";
    bottomPanel = &b.Need<engine::Node>(bottom);
    // The layout marks the in-game panels and the bottom bar's buttons, in the same order: button i
    // opens panel i, and the one past the last panel opens the in-game menu.
    panels = b.Children(bottom, "panel");
    const std::vector<engine::Node*> panelButtons = b.Children(bottom + "/BottomBar", "panel-button");
    // The loops and ShowPanel index both lists by kPanelCount without further tests, so a layout
    // of another size has to stop here.
    if (panels.size() != kPanelCount || panelButtons.size() != kPanelCount + 1)
        throw engine::BindError("ButtonHelper: layout needs " + std::to_string(kPanelCount) +
                                " nodes tagged panel under " + bottom +
                                " and one more panel-button in its BottomBar");
    BackButton = &b.Need<engine::Node>(bottom + "/BackButton");
    DemolishButton = &b.Need<engine::Node>(bottom + "/DemolishButton");
    objectivePanel = &b.Need<engine::Node>(bottom + "/MapPanel/ObjectivePanel");
    objectivePanelHide = &b.Need<engine::Node>(bottom + "/MapPanel/ObjectivePanelHide");
    researchPanels = {&b.Need<engine::Node>(bottom + "/ResearchPanel/ProductionResearch"),
                      &b.Need<engine::Node>(bottom + "/ResearchPanel/FirearmResearch")};
    journalPanels = b.Children(bottom + "/JournalPanel/Pages");

    // The button's index is also the speed it sets: 0 stops the clock, 1 is normal and 2 is
    // double.
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/InGameCanvas/TopBar/SpeedButton" + std::to_string(i);
        speedButton[static_cast<size_t>(i)] = &b.Need<engine::Image>(path);
        b.Wire(path, [this, i] { GameSpeedChange(static_cast<float>(i)); });
    }
    // The loop runs one past the last panel for the menu button. The index is captured by value,
    // as the callback outlives the loop.
    for (int i = 0; i <= kPanelCount; ++i)
        b.Wire(panelButtons[static_cast<size_t>(i)]->Path(), [this, i] { ShowPanel(i); });
    b.Wire(bottom + "/BackButton", [this] { ShowPanel(0); });
    b.Wire(bottom + "/MapPanel/ObjectivePanel/HideButton", [this] { ObjectivePanelShow(false); });
    b.Wire(bottom + "/MapPanel/ObjectivePanelHide", [this] { ObjectivePanelShow(true); });
    b.Wire(bottom + "/ResearchPanel/ProductionTab", [this] { ResearchPanelShow(0); });
    b.Wire(bottom + "/ResearchPanel/FirearmTab", [this] { ResearchPanelShow(1); });
    researchTabs = {&b.Need<engine::Node>(bottom + "/ResearchPanel/ProductionTab"),
                    &b.Need<engine::Node>(bottom + "/ResearchPanel/FirearmTab")};
    journalTabs = b.Children(bottom + "/JournalPanel/Tabs");
    // Tab i opens page i, so Tabs and Pages must list their children in the same order. A tab
    // beyond the last page does nothing, because JournalPanelShow refuses its number.
    for (size_t i = 0; i < journalTabs.size(); ++i)
        b.Wire(journalTabs[i]->Path(), [this, i] { JournalPanelShow(static_cast<int>(i)); });

    menu = &b.Need<engine::Node>("/InGameCanvas/Menu");
    // In base_panel and option_panel, index 0 is the in-game menu and index 1 the main menu.
    // OptionShow and BasePanelShow take the same number.
    base_panel[0] = &b.Need<engine::Node>("/InGameCanvas/Menu/BasePanel");
    option_panel[0] = &b.Need<engine::Node>("/InGameCanvas/Menu/OptionPanel");
    b.Wire("/InGameCanvas/Menu/BasePanel/ContinueButton", [this] { MenuClose(); });
    b.Wire("/InGameCanvas/Menu/BasePanel/SettingsButton", [this] { OptionShow(0); });
    b.Wire("/InGameCanvas/Menu/BasePanel/MainMenuButton", [this] { MainMenuExit(false); });
    b.Wire("/InGameCanvas/Menu/OptionPanel/BackButton", [this] { BasePanelShow(0); });
    gameOverPanel = &b.Need<engine::Node>("/InGameCanvas/GameOverPanel");
    gameWinPanel = &b.Need<engine::Node>("/InGameCanvas/GameWinPanel");
    b.Wire("/InGameCanvas/GameOverPanel/MainMenuButton", [this] { MainMenuExit(false); });
    b.Wire("/InGameCanvas/GameWinPanel/MainMenuButton", [this] { MainMenuExit(true); });

    base_panel[1] = &b.Need<engine::Node>("/MainMenuCanvas/BasePanel");
    option_panel[1] = &b.Need<engine::Node>("/MainMenuCanvas/OptionPanel");
    newgame_panel = &b.Need<engine::Node>("/MainMenuCanvas/NewGamePanel");
    notYoursPanel = &b.Need<engine::Node>("/MainMenuCanvas/NotYoursPanel");
    recordPanels = &b.Need<engine::Node>("/MainMenuCanvas/RecordPanel");
    tutorialReplayPanel = &b.Need<engine::Node>("/InGameCanvas/TutorialReplayPanel");
    // The button is kept because Update sets whether it can be tapped.
    continueButton = &b.Wire("/MainMenuCanvas/BasePanel/ContinueButton", [this] { ContinueGame(); });
    b.Wire("/MainMenuCanvas/BasePanel/NewGameButton", [this] { NewGamePanelShow(true); });
    b.Wire("/MainMenuCanvas/BasePanel/SettingsButton", [this] { OptionShow(1); });
    b.Wire("/MainMenuCanvas/BasePanel/RecordsButton", [this] { RecordPanelShow(true); });
    b.Wire("/MainMenuCanvas/BasePanel/QuitButton", [this] { GameExit(); });
    b.Wire("/MainMenuCanvas/OptionPanel/BackButton", [this] { BasePanelShow(1); });
    b.Wire("/MainMenuCanvas/RecordPanel/CloseButton", [this] { RecordPanelShow(false); });
    b.Wire("/MainMenuCanvas/NotYoursPanel/CloseButton", [this] { CloseNotYoursPanel(); });

    // The operations run the same methods as the buttons but can be given other numbers, which is
    // why the panel and page methods check their range themselves.
    b.Console()
        .Field("panels", panels)
        .Field("menu", menu)
        .Field("option_panel", option_panel)
        .Field("base_panel", base_panel)
        .Field("newgame_panel", newgame_panel)
        .Field("gameOverPanel", gameOverPanel)
        .Field("gameWinPanel", gameWinPanel)
        .Field("notYoursPanel", notYoursPanel)
        .Field("objectivePanel", objectivePanel)
        .Field("objectivePanelHide", objectivePanelHide)
        .Field("InGameCanvas", InGameCanvas)
        .Field("MainMenuCanvas", MainMenuCanvas)
        .Field("EventCutSceneCanvas", EventCutSceneCanvas)
        .Field("bottomPanel", bottomPanel)
        .Field("BackButton", BackButton)
        .Field("DemolishButton", DemolishButton)
        .Field("researchPanels", researchPanels)
        .Field("journalPanels", journalPanels)
        .Field("speedButton", speedButton)
        .Field("recordPanels", recordPanels)
        .Field("tutorialReplayPanel", tutorialReplayPanel)
        .Field("notch", notch)
        .Field("hasObjective", hasObjective)
        .ReadOnly("bottomPanelTop", [this] { return BottomPanelTop(); })
        .Operation("GameSpeedChange", [this](float s) { GameSpeedChange(s); })
        .Operation("ShowPanel", [this](int n) { ShowPanel(n); })
        .Operation("ContinueGame", [this] { ContinueGame(); })
        .Operation("MainMenuExit", [this](bool win) { MainMenuExit(win); })
        .Operation("MenuClose", [this] { MenuClose(); })
        .Operation("GameExit", [this] { GameExit(); })
        .Operation("OptionShow", [this](int n) { OptionShow(n); })
        .Operation("BasePanelShow", [this](int n) { BasePanelShow(n); })
        .Operation("NewGamePanelShow", [this](bool b) { NewGamePanelShow(b); })
        .Operation("ResearchPanelShow", [this](int n) { ResearchPanelShow(n); })
        .Operation("JournalPanelShow", [this](int n) { JournalPanelShow(n); })
        .Operation("ObjectivePanelShow", [this](bool b) { ObjectivePanelShow(b); })
        .Operation("RecordPanelShow", [this](bool b) { RecordPanelShow(b); })
        .Operation("CloseNotYoursPanel", [this] { CloseNotYoursPanel(); })
        .Operation("ZClickSound", [this](int n) { ZClickSound(n); });
}

// Puts the pages into their resting state, whatever the layout left active. ShowPanel(0) returns
// before the content resets it does for other panels, so the goods list and the journal page are
// reset by their own calls.
void ButtonHelper::Start() {
    ShowPanel(0);
    SetActive(menu, false);
    BasePanelShow(0);
    BasePanelShow(1);
    SetActive(newgame_panel, false);
    ResearchPanelShow(0);
    GoodsShowCaseReset();
    JournalPanelShow(0);
    SetActive(gameOverPanel, false);
    SetActive(gameWinPanel, false);
    SetActive(notYoursPanel, false);
    ObjectivePanelShow(true);
    RecordPanelShow(false);
}

void ButtonHelper::Update(float) {
    // Continue with no game would do nothing: it shows so and takes no tap.
    if (continueButton) continueButton->interactable = RandomGeneration::Instance().buildingMap.has_value();
    const engine::InputState& input = platform().input;
    if (MainMenuCanvas && MainMenuCanvas->ActiveInHierarchy()) {
        // One press closes one page.
        if (input.BackPressed() && !Main::Instance().loading) MainMenuBack();
        return;
    }
    // The held state is enough here: once ShowPanel(0) has run, panel 0 is active and the next
    // test returns, so holding the key closes one panel and clicks once.
    if (!input.BackHeld()) return;
    if (panels.empty() || panels[0]->ActiveSelf()) return;
    // A dialogue on screen keeps the panel it opened.
    if (Talker::Instance().DialogueShown()) return;
    // The back key closes the notice history first, and only the history, however long it is held.
    if (NoticeHistory::Instance().HoldsBack()) return;
    ShowPanel(0);
    ZClickSound(0);
}

// One chain of tests, so a call closes at most one page. The test is for being active in the
// hierarchy, since a page can be switched on while its parent is hidden.
void ButtonHelper::MainMenuBack() {
    auto shown = [](const engine::Node* n) { return n && n->ActiveInHierarchy(); };
    // The page on top goes first: the new-game page (its confirmation before it), then the message,
    // the records, the settings.
    engine::Node* confirm = newgame_panel ? NewGameSetting::Instance().newgamePopUp : nullptr;
    if (shown(confirm))
        NewGameSetting::Instance().GameStart(false);
    else if (shown(newgame_panel))
        NewGamePanelShow(false);
    else if (shown(notYoursPanel))
        CloseNotYoursPanel();
    else if (shown(AutosaveHelper::Instance().panel))
        AutosaveHelper::Instance().PanelClose();
    else if (shown(recordPanels))
        RecordPanelShow(false);
    else if (shown(option_panel[1]))
        BasePanelShow(1);
    else
        return;  // the main page itself
    // Reached only when something was closed; on the bare main page the return above keeps the key
    // silent.
    ZClickSound(0);
}

// Accepts 0, 1 and 2, and treats any other value as 1: a speed of 3 is stored first, then replaced
// by 1, and the middle button lights up. The pause flag is left alone.
void ButtonHelper::GameSpeedChange(float speed) {
    // All the buttons go back to white first, so only the one lit below stands out.
    for (engine::Image* image : speedButton)
        if (image) image->color = engine::Color{1, 1, 1, 1};
    Main& main = Main::Instance();
    main.gameSpeed = speed;
    size_t lit = 1;
    if (speed == 0.0f) {
        lit = 0;
    } else if (speed == 2.0f) {
        lit = 2;
    } else {
        main.gameSpeed = 1.0f;
    }
    if (speedButton[lit]) speedButton[lit]->color = highlightColor;
}

void ButtonHelper::AllPanelClose() {
    // Leaves no panel active, so a caller has to switch one on straight afterwards, as ShowPanel
    // and MainMenuExit do.
    for (engine::Node* p : panels) p->SetActive(false);
}

float ButtonHelper::BottomPanelTop() const {
    return bottomPanel ? bottomPanel->rect.offsetMin.y : 0.0f;
}

void ButtonHelper::SetBottomPanelTop(bool mapView) {
    // The offset is the top edge's distance from the top of the panel area, negative inwards.
    float top = mapView ? bottomPanel_baseTop : bottomPanel_maxTop;
    // The offset is worked out from one of the two base values each time, so repeated calls do not
    // add up the notch shift.
    if (notch) top -= kNotchShift;
    if (bottomPanel) bottomPanel->rect.offsetMin.y = top;
}

void ButtonHelper::ShowPanel(int num) {
    // The menu opens over the current panel, which stays active beneath it, so MenuClose leads
    // back to where the player was. The game and the record are saved on each opening, after the
    // pause is set.
    if (num == kPanelCount) {
        Main& main = Main::Instance();
        main.pause = true;
        SetActive(menu, true);
        BasePanelShow(0);
        main.SaveData();
        main.SaveRecord();
        return;
    }
    // This has to come before AllPanelClose, so that a bad number leaves the current panel on
    // screen.
    if (num < 0 || num > kPanelCount) return;
    AllPanelClose();
    panels[static_cast<size_t>(num)]->SetActive(true);
    // The map is the panel the back button leads to, so it hides that button and offers
    // demolishing and the objective box instead. It has no content to reset and returns early.
    if (num == 0) {
        SetBottomPanelTop(true);
        SetActive(BackButton, false);
        SetActive(DemolishButton, true);
        ObjectivePanelShow(true);
        return;
    }
    SetBottomPanelTop(false);
    SetActive(BackButton, true);
    SetActive(DemolishButton, false);
    ObjectivePanelShow(false);
    // Each panel resets its own content on opening as its manager comes: the research lists to their
    // top, the goods list, the order inputs and part rows, the journal's first page, the policy filter.
    // Opening the panel a tutorial step asks for starts the next dialogue.
    Talker& talker = Talker::Instance();
    // The tutorial moves on only from the exact number: 15.5 starts dialogue 16, while at any
    // other number opening the panel just resets the lists. Halves are exact in a float, so
    // comparing with == is reliable.
    if (num == 1) {
        for (engine::ScrollView* list :
             {ResearchHelper::Instance().productionList, ResearchHelper::Instance().firearmList})
            if (list) {
                // Movement is stopped before the jump, so that a list still gliding does not drift
                // away from the top again.
                list->StopMovement();
                list->ScrollToTop();
            }
        if (talker.dialogueNum == 15.5f) talker.DialogueStart(16.0f, false);
    }
    if (num == 2) {
        GoodsShowCaseReset();
        if (talker.dialogueNum == 12.5f) talker.DialogueStart(13.0f, false);
    }
    if (num == 3) {
        // Quantity and price go back to 0 on each opening, so an order left half entered is not
        // kept.
        OrderInputsReset();
        MakingHelper::Instance().DropDownUI_Init();
        if (talker.dialogueNum == 9.5f) talker.DialogueStart(10.0f, false);
    }
    // AlarmHelper opens the journal by this same number, so the two must change together.
    if (num == 4) JournalPanelShow(0);
    if (num == 5) {
        PolicyManager::Instance().DropDownUI_Init();
        if (talker.dialogueNum == 16.5f) talker.DialogueStart(17.0f, false);
    }
}

// Each number is zeroed before its own text reset, so that call already finds the new value.
// MainMenuExit uses this too, so that no entry carries over into the next game.
void ButtonHelper::OrderInputsReset() {
    MakingUIHelper& order = MakingUIHelper::Instance();
    order.quantity = 0;
    order.TextRESET();
    order.price = 0;
    order.TextRESET_Price();
}

void ButtonHelper::GoodsShowCaseReset() {
    GoodsManager& goods = GoodsManager::Instance();
    // The list may be null, but the detail view and both layouts are still brought up to date.
    if (goods.goodsList) {
        goods.goodsList->StopMovement();
        goods.goodsList->ScrollToTop();
    }
    goods.DetailUI_Reset();
    // Laid out for the panel's size at once, not a frame later.
    goods.LayoutPanel();
    MarketManager::Instance().LayoutOrderView();
}

void ButtonHelper::ContinueGame() {
    // The same condition that Update uses for the button, repeated because the console can call
    // this directly.
    if (!RandomGeneration::Instance().buildingMap) return;  // no game to continue
    Talker& talker = Talker::Instance();
    // A game that has ended is not played on: lost, or won through its last dialogue.
    JournalHelper& journal = JournalHelper::Instance();
    // A lost game is always refused. A won one is refused only from half a step before the
    // dialogue count: if the count were 20, 19.5 would be refused while 19 could still be
    // continued.
    if (journal.gameOver ||
        (journal.gameWin && talker.dialogueNum >= static_cast<float>(Talker::kDialogueCount) - 0.5f)) {
        SetActive(notYoursPanel, true);
        return;
    }
    // The refusals above come first, so a game that cannot be continued leaves the main menu in
    // place.
    SetActive(MainMenuCanvas, false);
    SetActive(InGameCanvas, true);
    Main::Instance().pause = false;
    // The per-second figures of the readouts, without producing.
    ProductionManager::Instance().ProductionOutput(true);
    JournalHelper::Instance().FirstEventCutScene_Show();
    // Read after FirstEventCutScene_Show, which may have just put the cut scene on screen. While
    // one is showing, no dialogue starts, and the speed is left as it was unless an event is open.
    const bool cutScene = EventCutSceneCanvas && EventCutSceneCanvas->ActiveInHierarchy();
    // An event on screen keeps the clock stopped until it is answered.
    if (EventManager::Instance().currentEventNum != -1)
        GameSpeedChange(0.0f);
    else if (!cutScene)
        GameSpeedChange(1.0f);
    // A dialogue that was running when the game was saved starts again from its first line; a fresh
    // game starts the tutorial.
    if (!cutScene) talker.DialogueStart(talker.dialogueNum, false);
    talker.TutoReplayCheckLast();
}

// Leaves the in-game screens as a fresh start expects them, with the map in front and first pages
// chosen, so the next ContinueGame does not show where the last game stopped.
void ButtonHelper::MainMenuExit(bool win) {
    AllPanelClose();
    panels[0]->SetActive(true);
    SetActive(gameOverPanel, false);
    SetActive(gameWinPanel, false);
    SetActive(BackButton, false);
    SetActive(DemolishButton, true);
    SetBottomPanelTop(true);
    OrderInputsReset();

    MenuClose();
    SetActive(InGameCanvas, false);
    BasePanelShow(1);
    ResearchPanelShow(0);
    GoodsShowCaseReset();
    JournalPanelShow(0);
    ObjectivePanelShow(true);
    SetActive(MainMenuCanvas, true);
    // Must stay after MenuClose, which clears the pause flag; the other way round the clock would
    // be free to run behind the main menu.
    Main::Instance().pause = true;

    // A win goes on to the ending cut scene and starts no music here. Otherwise the music is
    // started only if none is playing, so a running track is not cut off.
    if (win) {
        JournalHelper::Instance().EndingCutScene_Show();
    } else {
        SoundHelper& sound = SoundHelper::Instance();
        if (!sound.BGM_Playing()) sound.BGM_Init();
    }
}

// Clears the pause only. gameSpeed is untouched, so a game the player had stopped at speed 0 stays
// stopped after the menu closes.
void ButtonHelper::MenuClose() {
    SetActive(menu, false);
    Main::Instance().pause = false;
}

// The quit handler runs first, as nothing after platform().quit() can be counted on. Where the
// platform sets no quit function, only the handler runs.
void ButtonHelper::GameExit() {
    Main::Instance().OnApplicationQuit();
    if (platform().quit) platform().quit();
}

void ButtonHelper::OptionShow(int num) {
    if (num < 0 || num > 1) return;
    SetActive(base_panel[static_cast<size_t>(num)], false);
    SetActive(option_panel[static_cast<size_t>(num)], true);
}

// The exact reverse of OptionShow, so it serves both as the settings page's back button and as the
// reset to the first page.
void ButtonHelper::BasePanelShow(int num) {
    if (num < 0 || num > 1) return;
    SetActive(base_panel[static_cast<size_t>(num)], true);
    SetActive(option_panel[static_cast<size_t>(num)], false);
}

// The main page and the new-game page are always set opposite to each other, so closing one brings
// the other back. The settings are set up only on opening.
void ButtonHelper::NewGamePanelShow(bool newgame) {
    SetActive(base_panel[1], !newgame);
    SetActive(newgame_panel, newgame);
    if (newgame) NewGameSetting::Instance().GameSettingShow();
}

void ButtonHelper::ResearchPanelShow(int num) {
    if (num < 0 || num > 1) return;
    // (num + 1) % 2 is the other of the two pages: 0 gives 1 and 1 gives 0.
    SetActive(researchPanels[static_cast<size_t>((num + 1) % 2)], false);
    SetActive(researchPanels[static_cast<size_t>(num)], true);
    MarkSelectedTab(researchTabs, static_cast<size_t>(num));
}

void ButtonHelper::JournalPanelShow(int num) {
    // The limit is the number of pages found in the layout. A number outside it leaves the current
    // page open.
    if (num < 0 || static_cast<size_t>(num) >= journalPanels.size()) return;
    for (engine::Node* page : journalPanels) page->SetActive(false);
    journalPanels[static_cast<size_t>(num)]->SetActive(true);
    MarkSelectedTab(journalTabs, static_cast<size_t>(num));
    JournalHelper::Instance().LayoutCompanyPage();
    // The statistics page shows the history as it is when it opens.
    StatsHelper& stats = StatsHelper::Instance();
    // The page is recognised by its node rather than its number, so the statistics page can move
    // within the layout without a change here.
    if (journalPanels[static_cast<size_t>(num)] == stats.page) stats.Refresh();
}

void ButtonHelper::ObjectivePanelShow(bool show) {
    // An empty box over the map tells the player nothing.
    const bool any = hasObjective;
    // With an objective exactly one of the two nodes shows, the box or its folded form; without
    // one, neither does. hasObjective is read only here, so a change to it appears at the next
    // call.
    SetActive(objectivePanel, any && show);
    SetActive(objectivePanelHide, any && !show);
}

void ButtonHelper::RecordPanelShow(bool show) {
    SetActive(recordPanels, show);
    // The records are reset on opening only; closing just hides the page.
    if (show) JournalHelper::Instance().RecordingsUIReset();
}

void ButtonHelper::CloseNotYoursPanel() {
    SetActive(notYoursPanel, false);
}

// 0 stands for the ordinary click, which is sound 4; any other number is passed on unchanged.
void ButtonHelper::ZClickSound(int num) {
    SoundHelper::Instance().PlayOnce(num == 0 ? 4 : num, 1.0f);
}

}  // namespace gunworks
