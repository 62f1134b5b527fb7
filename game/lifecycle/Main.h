#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

namespace gunworks {

// The spine of the game: the clock flags every timed manager obeys, the start-up sequence and its
// loading screen, saving on quit and on going to the background, and the reset to a new company.
class Main : public Manager<Main> {
  public:
    static constexpr int32_t GameVersion = 106;

    // Creation step: the flags, then the version text.
    void Awake() override;
    // Finds the loading screen and the version labels, registers with the console.
    void Bind(engine::Binder& b) override;
    // The start-up sequence before the first frame; it ends by starting Loading.
    void Start() override;
    // Advances the game clock by frame seconds x gameSpeed while the game runs.
    void Update(float deltaSeconds) override;

    engine::Routine Loading();
    // "1.0.6" for 106: what `gunworks --version` prints.
    static std::string VersionNumber(int32_t version);
    // "ver 1.0.6" for 106: what the menus show.
    static std::string VersionText(int32_t version);
    void VersionTextShow();

    void OnApplicationQuit();
    void OnApplicationFocus(bool focus);
    void ResetGame();

    // The two save files in the data folder: the game in progress and the play records. Saving
    // writes atomically and keeps the previous file as a backup; loading falls back to the backup,
    // and a file that cannot be read is kept aside (never deleted, never made the backup).
    void SaveData();
    void SaveRecord();
    void LoadData();
    void LoadRecord();
    // A missing file is no error.
    void DeleteData();
    void DeleteRecord();

    engine::Node* loadingCanvas = nullptr;
    engine::Label* loadingText = nullptr;
    std::vector<engine::Label*> versionText;

    bool loading = false;
    bool pause = false;
    float gameSpeed = 0.0f;

    // What went wrong with the save files since start-up, one line each; empty when nothing did.
    // The player is told once, in a notice at the end of the loading screen.
    std::vector<std::string> saveProblems;
    bool saveProblemNoticed = false;

    // Whether the last save of each file failed. The player is told in one notice when saving starts
    // to fail, not at every save, and again only once a save has succeeded since.
    bool gameSaveFailing = false;
    bool recordSaveFailing = false;
    int32_t saveFailureNotices = 0;

    // Game seconds since start-up: the sum of frame seconds x gameSpeed over the frames in which
    // game time ran. Scripts wait on it.
    double gameSeconds = 0.0;

    // A named step of an ordered sequence: the sequences of the start-up, the end of loading and the
    // reset read as one list each, and each step says whose operation it calls.
    struct Step {
        const char* name;
        void (*run)();
    };
    static const std::vector<Step>& StartUpSteps();
    static const std::vector<Step>& LoadingEndSteps();
    static const std::vector<Step>& ResetSteps();
    // Their step names, for the console.
    std::vector<std::string> startUpSteps, loadingEndSteps, resetSteps;

  private:
    void SaveProblem(std::string what);
    void SaveWritten(bool& failing, bool written, const std::string& what);
    static void Run(const std::vector<Step>& steps);
    void LoadingFirstStep();
    void ShowLoadingLine(int i);
};

}  // namespace gunworks
