#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Button;
class Node;
class Image;
}  // namespace engine

namespace gunworks {

// The interface shell: the game speed and its buttons, the six in-game panels (one shown at a
// time), the in-game menu, the main menu and its pages, and the game-end panels.
class ButtonHelper : public Manager<ButtonHelper> {
  public:
    // Panel numbers: 0 map, 1 research, 2 market, 3 gun making, 4 journal, 5 policies. The number
    // one past the last opens the in-game menu.
    static constexpr int kPanelCount = 6;
    // Upper offset of the bottom panel: the map view leaves the map open, other panels fill the screen.
    static constexpr float bottomPanel_baseTop = -475.0f;
    static constexpr float bottomPanel_maxTop = -96.0f;
    // A notched screen moves both edges down by this much.
    static constexpr float kNotchShift = 40.0f;
    static constexpr engine::Color highlightColor{1.0f, 0.81f, 0.0f, 1.0f};

    // Finds the screens and panels by name, wires their buttons, registers with the console.
    void Bind(engine::Binder& b) override;
    // Scene start: the map view, every menu on its main page, the end panels hidden.
    void Start() override;
    // The back key: held while off the map view, it returns to the map; on the main menu a press
    // closes the open page.
    void Update(float deltaSeconds) override;

    void GameSpeedChange(float speed);
    void ShowPanel(int num);
    void ContinueGame();
    void MainMenuExit(bool win);
    void MenuClose();
    void GameExit();
    void OptionShow(int num);
    void BasePanelShow(int num);
    void NewGamePanelShow(bool newgame);
    void ResearchPanelShow(int num);
    void JournalPanelShow(int num);
    void ObjectivePanelShow(bool show);
    void RecordPanelShow(bool show);
    void CloseNotYoursPanel();
    void ZClickSound(int num);

    // The bottom panel's upper offset now.
    float BottomPanelTop() const;

    std::vector<engine::Node*> panels;
    engine::Node* menu = nullptr;
    std::array<engine::Node*, 2> option_panel{};
    std::array<engine::Node*, 2> base_panel{};
    engine::Node* newgame_panel = nullptr;
    engine::Node* gameOverPanel = nullptr;
    engine::Node* gameWinPanel = nullptr;
    engine::Node* notYoursPanel = nullptr;
    engine::Node* objectivePanel = nullptr;
    engine::Node* objectivePanelHide = nullptr;
    engine::Node* InGameCanvas = nullptr;
    engine::Node* MainMenuCanvas = nullptr;
    engine::Node* EventCutSceneCanvas = nullptr;
    engine::Node* bottomPanel = nullptr;
    engine::Node* BackButton = nullptr;
    engine::Node* DemolishButton = nullptr;
    std::array<engine::Node*, 2> researchPanels{};
    std::vector<engine::Node*> journalPanels;
    // The tabs that open those pages; the tab of the page shown shows its child "Selected".
    std::array<engine::Node*, 2> researchTabs{};
    std::vector<engine::Node*> journalTabs;
    std::array<engine::Image*, 3> speedButton{};
    engine::Node* recordPanels = nullptr;
    // Holds the control that replays the last tutorial dialogue reached.
    engine::Node* tutorialReplayPanel = nullptr;
    // The main menu's continue control: live only while there is a game to continue.
    engine::Button* continueButton = nullptr;
    // Whether the screen has a notch at the top (set by the safe area).
    bool notch = false;
    // Whether the company has an objective (one that is not (-1, -1)); the journal sets it when an
    // objective starts or ends. Until there is one the objective box shows in neither form.
    bool hasObjective = false;

  private:
    void AllPanelClose();
    // The back key on the main menu: closes the page on top with the click, or does nothing on the
    // main page.
    void MainMenuBack();
    void SetBottomPanelTop(bool mapView);
    // The goods list back to its top with no selection.
    void GoodsShowCaseReset();
    // The run's quantity and price back to 0 with empty inputs.
    void OrderInputsReset();
};

}  // namespace gunworks
