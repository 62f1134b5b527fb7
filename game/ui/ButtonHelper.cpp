#include "game/ui/ButtonHelper.h"

#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

constexpr const char* kPanelPaths[ButtonHelper::kPanelCount] = {
    "/InGameCanvas/Body/BottomPanel/MapPanel",     "/InGameCanvas/Body/BottomPanel/ResearchPanel",
    "/InGameCanvas/Body/BottomPanel/MarketPanel",  "/InGameCanvas/Body/BottomPanel/GunMakingPanel",
    "/InGameCanvas/Body/BottomPanel/JournalPanel", "/InGameCanvas/Body/BottomPanel/PolicyPanel",
};
constexpr const char* kPanelButtons[ButtonHelper::kPanelCount + 1] = {
    "MapButton",     "ResearchButton", "MarketButton", "GunMakingButton",
    "JournalButton", "PolicyButton",   "MenuButton",
};

void SetActive(engine::Node* n, bool active) {
    if (n) n->SetActive(active);
}

// Tab `num` of a row looks selected, the others not.
template <class Tabs>
void MarkSelectedTab(const Tabs& tabs, size_t num) {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) SetActive(tabs[i]->Find("Selected"), i == num);
}

}  // namespace

ButtonHelper& ButtonHelper::Instance() {
    return Game::Current().buttonHelper();
}

void ButtonHelper::Wire(const std::string& path, std::function<void()> action, bool click) {
    engine::Button* b = game_.Need(path).Get<engine::Button>();
    if (!b) throw std::runtime_error("layout: " + path + " is not a button");
    b->onClick.AddListener([this, action = std::move(action), click] {
        if (click) ZClickSound(0);
        action();
    });
}

void ButtonHelper::Bind(engine::Console& console) {
    InGameCanvas = &game_.Need("/InGameCanvas");
    MainMenuCanvas = &game_.Need("/MainMenuCanvas");
    EventCutSceneCanvas = game_.Find("/EventCutSceneCanvas");

    const std::string bottom = "/InGameCanvas/Body/BottomPanel";
    bottomPanel = &game_.Need(bottom);
    panels.clear();
    for (const char* p : kPanelPaths) panels.push_back(&game_.Need(p));
    BackButton = &game_.Need(bottom + "/BackButton");
    DemolishButton = &game_.Need(bottom + "/DemolishButton");
    objectivePanel = &game_.Need(bottom + "/MapPanel/ObjectivePanel");
    objectivePanelHide = &game_.Need(bottom + "/MapPanel/ObjectivePanelHide");
    researchPanels = {&game_.Need(bottom + "/ResearchPanel/ProductionResearch"),
                      &game_.Need(bottom + "/ResearchPanel/FirearmResearch")};
    journalPanels.clear();
    for (auto& page : game_.Need(bottom + "/JournalPanel/Pages").Children())
        journalPanels.push_back(page.get());

    for (int i = 0; i < 3; ++i) {
        const std::string path = "/InGameCanvas/TopBar/SpeedButton" + std::to_string(i);
        speedButton[static_cast<size_t>(i)] = game_.Need(path).Get<engine::Image>();
        Wire(path, [this, i] { GameSpeedChange(static_cast<float>(i)); });
    }
    for (int i = 0; i <= kPanelCount; ++i)
        Wire(bottom + "/BottomBar/" + kPanelButtons[i], [this, i] { ShowPanel(i); });
    Wire(bottom + "/BackButton", [this] { ShowPanel(0); });
    Wire(bottom + "/MapPanel/ObjectivePanel/HideButton", [this] { ObjectivePanelShow(false); });
    Wire(bottom + "/MapPanel/ObjectivePanelHide", [this] { ObjectivePanelShow(true); });
    Wire(bottom + "/ResearchPanel/ProductionTab", [this] { ResearchPanelShow(0); });
    Wire(bottom + "/ResearchPanel/FirearmTab", [this] { ResearchPanelShow(1); });
    researchTabs = {&game_.Need(bottom + "/ResearchPanel/ProductionTab"),
                    &game_.Need(bottom + "/ResearchPanel/FirearmTab")};
    engine::Node& journalTabs = game_.Need(bottom + "/JournalPanel/Tabs");
    for (size_t i = 0; i < journalTabs.ChildCount(); ++i)
        Wire(journalTabs.Child(i)->Path(), [this, i] { JournalPanelShow(static_cast<int>(i)); });
    this->journalTabs.clear();
    for (auto& tab : journalTabs.Children()) this->journalTabs.push_back(tab.get());

    menu = &game_.Need("/InGameCanvas/Menu");
    base_panel[0] = &game_.Need("/InGameCanvas/Menu/BasePanel");
    option_panel[0] = &game_.Need("/InGameCanvas/Menu/OptionPanel");
    Wire("/InGameCanvas/Menu/BasePanel/ContinueButton", [this] { MenuClose(); });
    Wire("/InGameCanvas/Menu/BasePanel/SettingsButton", [this] { OptionShow(0); });
    Wire("/InGameCanvas/Menu/BasePanel/MainMenuButton", [this] { MainMenuExit(false); });
    Wire("/InGameCanvas/Menu/OptionPanel/BackButton", [this] { BasePanelShow(0); });
    gameOverPanel = &game_.Need("/InGameCanvas/GameOverPanel");
    gameWinPanel = &game_.Need("/InGameCanvas/GameWinPanel");
    Wire("/InGameCanvas/GameOverPanel/MainMenuButton", [this] { MainMenuExit(false); });
    Wire("/InGameCanvas/GameWinPanel/MainMenuButton", [this] { MainMenuExit(true); });

    base_panel[1] = &game_.Need("/MainMenuCanvas/BasePanel");
    option_panel[1] = &game_.Need("/MainMenuCanvas/OptionPanel");
    newgame_panel = game_.Find("/MainMenuCanvas/NewGamePanel");
    notYoursPanel = &game_.Need("/MainMenuCanvas/NotYoursPanel");
    recordPanels = &game_.Need("/MainMenuCanvas/RecordPanel");
    Wire("/MainMenuCanvas/BasePanel/ContinueButton", [this] { ContinueGame(); });
    continueButton = game_.Need("/MainMenuCanvas/BasePanel/ContinueButton").Get<engine::Button>();
    Wire("/MainMenuCanvas/BasePanel/NewGameButton", [this] { NewGamePanelShow(true); });
    Wire("/MainMenuCanvas/BasePanel/SettingsButton", [this] { OptionShow(1); });
    Wire("/MainMenuCanvas/BasePanel/RecordsButton", [this] { RecordPanelShow(true); });
    Wire("/MainMenuCanvas/BasePanel/QuitButton", [this] { GameExit(); });
    Wire("/MainMenuCanvas/OptionPanel/BackButton", [this] { BasePanelShow(1); });
    Wire("/MainMenuCanvas/RecordPanel/CloseButton", [this] { RecordPanelShow(false); });
    Wire("/MainMenuCanvas/NotYoursPanel/CloseButton", [this] { CloseNotYoursPanel(); });

    console.Class("ButtonHelper")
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
        .Field("bottomPanel", bottomPanel)
        .Field("BackButton", BackButton)
        .Field("DemolishButton", DemolishButton)
        .Field("researchPanels", researchPanels)
        .Field("journalPanels", journalPanels)
        .Field("speedButton", speedButton)
        .Field("recordPanels", recordPanels)
        .Field("notch", notch)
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

void ButtonHelper::Start() {
    ShowPanel(0);
    SetActive(menu, false);
    BasePanelShow(0);
    BasePanelShow(1);
    SetActive(newgame_panel, false);
    ResearchPanelShow(0);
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
    const engine::InputState& input = game_.platform().input;
    if (MainMenuCanvas && MainMenuCanvas->ActiveInHierarchy()) {
        // One press closes one page.
        if (input.BackPressed() && !Main::Instance().loading) MainMenuBack();
        return;
    }
    if (!input.BackHeld()) return;
    if (panels.empty() || panels[0]->ActiveSelf()) return;
    ShowPanel(0);
    ZClickSound(0);
}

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
    else if (shown(recordPanels))
        RecordPanelShow(false);
    else if (shown(option_panel[1]))
        BasePanelShow(1);
    else
        return;  // the main page itself
    ZClickSound(0);
}

void ButtonHelper::GameSpeedChange(float speed) {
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
    for (engine::Node* p : panels) p->SetActive(false);
}

float ButtonHelper::BottomPanelTop() const {
    return bottomPanel ? bottomPanel->rect.offsetMin.y : 0.0f;
}

void ButtonHelper::SetBottomPanelTop(bool mapView) {
    // The offset is the top edge's distance from the top of the panel area, negative inwards.
    float top = mapView ? bottomPanel_baseTop : bottomPanel_maxTop;
    if (notch) top -= kNotchShift;
    if (bottomPanel) bottomPanel->rect.offsetMin.y = top;
}

void ButtonHelper::ShowPanel(int num) {
    if (num == kPanelCount) {
        Main& main = Main::Instance();
        main.pause = true;
        SetActive(menu, true);
        BasePanelShow(0);
        main.SaveData();
        main.SaveRecord();
        return;
    }
    if (num < 0 || num > kPanelCount) return;
    AllPanelClose();
    panels[static_cast<size_t>(num)]->SetActive(true);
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
    if (num == 4) JournalPanelShow(0);
}

void ButtonHelper::ContinueGame() {
    if (!RandomGeneration::Instance().buildingMap) return;  // no game to continue
    SetActive(MainMenuCanvas, false);
    SetActive(InGameCanvas, true);
    Main::Instance().pause = false;
    const bool cutScene = EventCutSceneCanvas && EventCutSceneCanvas->ActiveInHierarchy();
    if (!cutScene) GameSpeedChange(1.0f);
}

void ButtonHelper::MainMenuExit(bool win) {
    AllPanelClose();
    panels[0]->SetActive(true);
    SetActive(gameOverPanel, false);
    SetActive(gameWinPanel, false);
    SetActive(BackButton, false);
    SetActive(DemolishButton, true);
    SetBottomPanelTop(true);

    MenuClose();
    SetActive(InGameCanvas, false);
    BasePanelShow(1);
    ResearchPanelShow(0);
    JournalPanelShow(0);
    ObjectivePanelShow(true);
    SetActive(MainMenuCanvas, true);
    Main::Instance().pause = true;

    if (!win) {
        SoundHelper& sound = SoundHelper::Instance();
        if (!sound.BGM_Playing()) sound.BGM_Init();
    }
}

void ButtonHelper::MenuClose() {
    SetActive(menu, false);
    Main::Instance().pause = false;
}

void ButtonHelper::GameExit() {
    Main::Instance().OnApplicationQuit();
    if (game_.platform().quit) game_.platform().quit();
}

void ButtonHelper::OptionShow(int num) {
    if (num < 0 || num > 1) return;
    SetActive(base_panel[static_cast<size_t>(num)], false);
    SetActive(option_panel[static_cast<size_t>(num)], true);
}

void ButtonHelper::BasePanelShow(int num) {
    if (num < 0 || num > 1) return;
    SetActive(base_panel[static_cast<size_t>(num)], true);
    SetActive(option_panel[static_cast<size_t>(num)], false);
}

void ButtonHelper::NewGamePanelShow(bool newgame) {
    SetActive(base_panel[1], !newgame);
    SetActive(newgame_panel, newgame);
    if (newgame) NewGameSetting::Instance().GameSettingShow();
}

void ButtonHelper::ResearchPanelShow(int num) {
    if (num < 0 || num > 1) return;
    SetActive(researchPanels[static_cast<size_t>((num + 1) % 2)], false);
    SetActive(researchPanels[static_cast<size_t>(num)], true);
    MarkSelectedTab(researchTabs, static_cast<size_t>(num));
}

void ButtonHelper::JournalPanelShow(int num) {
    if (num < 0 || static_cast<size_t>(num) >= journalPanels.size()) return;
    for (engine::Node* page : journalPanels) page->SetActive(false);
    journalPanels[static_cast<size_t>(num)]->SetActive(true);
    MarkSelectedTab(journalTabs, static_cast<size_t>(num));
}

void ButtonHelper::ObjectivePanelShow(bool show) {
    // An empty box over the map tells the player nothing.
    const bool any = hasObjective && hasObjective();
    SetActive(objectivePanel, any && show);
    SetActive(objectivePanelHide, any && !show);
}

void ButtonHelper::RecordPanelShow(bool show) {
    SetActive(recordPanels, show);
}

void ButtonHelper::CloseNotYoursPanel() {
    SetActive(notYoursPanel, false);
}

void ButtonHelper::ZClickSound(int num) {
    SoundHelper::Instance().PlayOnce(num == 0 ? 4 : num, 1.0f);
}

}  // namespace gunworks
