#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"

namespace engine {
class Console;
class Node;
class Label;
}  // namespace engine

namespace gunworks {

class Game;

// The spine of the game: the clock flags every timed manager obeys, the start-up sequence and its
// loading screen, saving on quit and on going to the background, and the reset to a new company.
class Main {
  public:
    static Main& Instance();

    static constexpr int32_t GameVersion = 106;

    explicit Main(Game& game) : game_(game) {}

    // Creation step: the flags, then the version text.
    void Awake();
    // Finds the loading screen and the version labels, registers with the console.
    void Bind(engine::Console& console);
    // The start-up sequence before the first frame; it ends by starting Loading.
    void Start();
    // Advances the game clock by frame seconds x gameSpeed while the game runs.
    void Update(float deltaSeconds);

    engine::Routine Loading();
    // "1.0.6" for 106: what `gunworks --version` prints.
    static std::string VersionNumber(int32_t version);
    // "ver 1.0.6" for 106: what the menus show.
    static std::string VersionText(int32_t version);
    void VersionTextShow();

    void OnApplicationQuit();
    void OnApplicationFocus(bool focus);
    void ResetGame();

    void SaveData();
    void SaveRecord();

    engine::Node* loadingCanvas = nullptr;
    engine::Label* loadingText = nullptr;
    std::vector<engine::Label*> versionText;

    bool loading = false;
    bool pause = false;
    float gameSpeed = 0.0f;

    // Game seconds since start-up: the sum of frame seconds x gameSpeed over the frames in which
    // game time ran. Scripts wait on it.
    double gameSeconds = 0.0;

  private:
    // A named step of an ordered sequence, so the order reads as one list.
    struct Step {
        const char* name;
        void (Main::*run)();
    };
    static void Run(Main& self, const std::vector<Step>& steps);

    void ShowLoadingCanvas();
    void StartLoading();
    void LoadingFirstStep();
    void ShowLoadingLine(int i);
    void FinishLoading();
    void HideLoadingCanvas();
    void PauseWhileMainMenuShows();
    void StartMusic();
    void ApplySettings();
    void ResetGameSpeed();
    // The text, map, ledger and new-game steps of the sequences.
    void TextInit();
    void MapInit();
    void NewGameTextInit();
    void SetCorporationInfo();
    void ResourceUIDisplay();
    void CameraAndTileMapReset();
    void LedgerReset();
    void IdentityReset();
    void MapReset();

    Game& game_;
};

}  // namespace gunworks
