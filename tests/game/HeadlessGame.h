#pragma once
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Headless.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/Toggle.h"
#include "game/lifecycle/Game.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "tests/engine/storage/TempFolder.h"

namespace gunworks::testing {

// The options of `gunworks --headless --seed N`.
inline Options HeadlessOptions(int64_t seed) {
    Options o;
    o.headless = true;
    o.seed = seed;
    return o;
}

// Owns the fresh data folder, so it exists before the program that keeps its saves there.
struct FreshDataFolder {
    TempFolder data;
};

// The real game with no window, as `gunworks --headless` runs it: real assets, a fresh data folder,
// a fixed 1/60 s frame and a fixed seed, sound recorded instead of played, touches fed in by the test.
class HeadlessGame : private FreshDataFolder, public HeadlessApp {
  public:
    explicit HeadlessGame(int64_t seed = 12345) : HeadlessApp(WithSeed(seed), FreshDataFolder::data.Path()) {}

    using FreshDataFolder::data;

    void Boot() { Start(); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    // Whole frames covering the seconds.
    void RunSeconds(float seconds) {
        RunFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4f)));
    }
    // A one-finger tap at the centre of the node, as a player's: down in one frame, up in the next.
    void Tap(const engine::Node& node) {
        const engine::Vec2 p = node.ScreenRect().Center();
        SetTouches({{0, p, engine::ScriptTouch::Phase::Began}});
        RunFrames(1);
        SetTouches({{0, p, engine::ScriptTouch::Phase::Ended}});
        RunFrames(1);
    }
    void Tap(std::string_view path) { Tap(Need(path)); }
    // A node of the running game's screens; throws naming the path when there is none.
    engine::Node& Need(std::string_view path) {
        engine::Node* n = scene.Find(path);
        if (!n) throw std::runtime_error("no node " + std::string(path));
        return *n;
    }

    // Starts a new game as a player does: the new-game page, a name and a seed, the start button, and
    // yes when asked whether to replace the game in progress.
    // `choose` sets the page's other controls once it is open (opening it resets them). The game
    // starts with the tutorial switched off unless `withTutorial` is set: its dialogues stop the
    // clock and its holds stop the market, which only the tutorial's own tests want.
    void StartNewGame(const std::string& name = "Acme Arms", const std::string& seed = "12345",
                      const std::function<void(NewGameSetting&)>& choose = {}) {
        ButtonHelper::Instance().NewGamePanelShow(true);
        NewGameSetting& page = NewGameSetting::Instance();
        if (page.tutoHideToggle) page.tutoHideToggle->Set(!withTutorial);
        if (choose) choose(page);
        page.corporationName_Input->Set(name);
        page.seed_input->Set(seed);
        page.GameStartPopUp();
        if (page.newgamePopUp && page.newgamePopUp->ActiveSelf()) page.GameStart(true);
    }

    bool withTutorial = false;

    // Hooks for a scenario script.
    engine::ScenarioHost Host(std::ostream* out = nullptr) {
        engine::ScenarioHost h = host;
        h.out = out;
        return h;
    }

  private:
    static Options WithSeed(int64_t seed) { return HeadlessOptions(seed); }
};

// The real game, headless, on a data folder the test chooses (so a second game finds the first's saves).
class GameOn : public HeadlessApp {
  public:
    explicit GameOn(const std::filesystem::path& dataDir) : HeadlessApp(HeadlessOptions(12345), dataDir) {}
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) RunFrame();
    }
};

// A new company on map seed 31 from the new-game page, as a player starts one.
inline void StartCompany(const std::string& name) {
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    page.corporationName_Input->Set(name);
    page.seed_input->Set("31");
    page.GameStartPopUp();
}

}  // namespace gunworks::testing
