#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "game/autoplay/Player.h"

namespace gunworks {

class HeadlessApp;

// The four presets of the new-game page, by their toggle number.
enum class Preset { Easy = 0, Normal = 1, Hard = 2, Expert = 3 };

struct AutoplaySetup {
    autoplay::Kind kind = autoplay::Kind::Capable;
    Preset preset = Preset::Normal;
    int32_t seed = 12345;
    // The game stops here if it has not ended (game seconds after the new game starts).
    double capSeconds = 6000.0;
};

// How an autoplay game ended.
struct AutoplaySummary {
    // "won", "lost" or "unfinished" (the cap came first).
    std::string outcome = "unfinished";
    // Why: "all debts repaid", "debt 2 unpaid", "upkeep", ... ; empty while unfinished.
    std::string cause;
    int32_t score = 0;
    double gameSeconds = 0.0;
    int32_t unitsSold = 0;     // the player's units bought by clients
    int32_t unitsSoldAll = 0;  // every company's units bought by clients
    int32_t debtsPaid = 0;
};

// One game second's figures, for the minute lines and the CSV.
struct AutoplaySecond {
    double gameSeconds = 0.0;
    float money = 0.0f;
    int32_t debtDue = 0;
    float stocks[6] = {};
    int32_t unitsSold = 0;
};

// An autoplay game on a booted headless program: the new game is started from the new-game page as
// a player starts it (the preset's toggle, the seed, the tutorial off), the player takes it over, and
// RunSeconds plays it on at speed 2 with the program's fixed frame.
class AutoplayRun {
  public:
    AutoplayRun(HeadlessApp& app, const AutoplaySetup& setup);
    // Plays up to `seconds` more game seconds; false once the game has ended or the cap is reached.
    // `perSecond` (if set) is called once per whole game second.
    bool RunSeconds(double seconds, const std::function<void(const AutoplaySecond&)>& perSecond = {});
    bool Finished() const;
    AutoplaySummary Summary() const;

  private:
    HeadlessApp& app_;
    AutoplaySetup setup_;
    double startSeconds_ = 0.0;
    double nextSecond_ = 0.0;
};

// `gunworks --headless --autoplay ...`: plays one game, prints a line per game minute and the summary.
// Returns 0 when the game ran (won, lost or capped), 1 on a fault (an unwritable CSV), 2 on bad flags.
int RunAutoplay(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace gunworks
