#pragma once
// Rotating autosaves of the game file: the last three verified game files are kept beside the current
// one, each with a one-line summary (company, money, game time, date). When the current file is
// damaged the start-up falls back to the newest good autosave, and the main menu offers the list:
// restore one, or start a new company.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Node;
class Label;
class Button;
class AutosaveRing;
}  // namespace engine

namespace gunworks {

struct PlayerData;

// What the summary file beside an autosave holds.
struct AutosaveSummary {
    std::string company;
    double money = 0.0;
    double playtime = 0.0;  // game seconds
    engine::LocalDateTime date;  // when it was saved, device time
    int32_t seed = 0;

    std::string ToText() const;  // one line of JSON
    // Nothing when the text is not a summary (a damaged or foreign file).
    static std::optional<AutosaveSummary> FromText(const std::string& text);
    static AutosaveSummary Of(const PlayerData& data, const engine::LocalDateTime& date);
};

class AutosaveHelper : public Manager<AutosaveHelper> {
  public:
    static constexpr int kSlots = 3;

    void Bind(engine::Binder& b) override;

    // Called by the save just before the current file is replaced: the file on disk rotates into the
    // autosaves when it reads back whole, holds a game and is at least `spacing` game seconds on from
    // the newest autosave (or of another company, or from before it). A damaged file is never kept.
    void BeforeSave();
    // Called by the save once the current file is written from `data`: what the file holds and when it
    // was written, so the next save need not decrypt it to know whether it is worth keeping.
    void Saved(const PlayerData& data);
    // The game file the autosaves sit beside.
    static std::filesystem::path GameFilePath();
    // Called by the load when the current file and its backup gave nothing: loads the newest good
    // autosave into `data`. True when one did.
    bool FallBack(PlayerData& data);
    // The main menu's panel: shown at the end of loading when the current file was damaged.
    void PanelShow();
    void PanelClose();
    // Restores autosave `slot` (0 the newest) and reloads the game from it. The game file it replaces
    // (or, with none, its backup) is kept as an autosave first when it is good.
    void Restore(int slot);
    // Starts a new company: closes the panel and opens the new-game page.
    void StartFresh();
    // The summaries shown, newest first, one line each.
    void Refresh();
    // The line of a summary in the language shown; `inPlay` marks the one the game was loaded from.
    static std::string SummaryLine(const AutosaveSummary& s, bool inPlay);

    float spacing = 60.0f;        // game seconds between two autosaves of one company
    bool damaged = false;         // the current file was damaged at start-up
    int restoredSlot = -1;        // the autosave the start-up fell back to, -1 none
    int rotations = 0;            // autosaves made since start-up
    std::vector<std::string> lines;  // the panel's lines, newest first
    std::vector<int32_t> slots;      // the autosave each shown row restores
    std::string lastProblem;         // the last autosave that could not be made or restored, and why
    struct Written {
        AutosaveSummary summary;  // of the game file this run wrote last, dated when it was written
        bool holdsAGame = false;
        std::string tag;  // engine::AutosaveRing::Tag of its bytes
    };
    std::optional<Written> written;

    engine::Node* panel = nullptr;
    std::vector<engine::Button*> rows;
    std::vector<engine::Label*> rowTexts;
    engine::Label* message = nullptr;
};

}  // namespace gunworks
