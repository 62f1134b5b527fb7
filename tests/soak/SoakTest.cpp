#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "game/lifecycle/Invariants.h"
#include "game/lifecycle/Main.h"
#include "tests/game/HeadlessGame.h"

// Whole games played by the built-in player on many seeds, presets and kinds of player, with the
// game's invariants checked after every frame. The normal run plays a few short games; the long soak
// plays more and longer ones, in shards (scripts/soak.sh):
//   SOAK_GAMES   how many games (default 4)
//   SOAK_FIRST   the number of the first game (default 0), so shards play different games
//   SOAK_SECONDS the game seconds a game may last before it is stopped (default 600)

namespace gunworks::testing {
namespace {

int64_t EnvOr(const char* name, int64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    return end && *end == '\0' && n >= 0 ? n : fallback;
}

// Game i: its seed, preset and kind of player, so any game of a soak can be played again alone.
AutoplaySetup GameNumber(int64_t i, double capSeconds) {
    AutoplaySetup s;
    s.seed = static_cast<int32_t>(1000 + i * 7919 % 1000003);
    s.preset = static_cast<Preset>(i % 4);
    // Mostly the capable player; every fifth game the careless one, which builds and sells anyhow.
    s.kind = i % 5 == 4 ? autoplay::Kind::Careless : autoplay::Kind::Capable;
    s.capSeconds = capSeconds;
    return s;
}

TEST(Soak, AutoplayGamesKeepEveryInvariantAtEveryFrame) {
    const int64_t games = EnvOr("SOAK_GAMES", 4), first = EnvOr("SOAK_FIRST", 0);
    const double cap = static_cast<double>(EnvOr("SOAK_SECONDS", 600));
    int64_t frames = 0, failures = 0, won = 0, lost = 0;
    double seconds = 0.0;
    for (int64_t i = first; i < first + games; ++i) {
        const AutoplaySetup setup = GameNumber(i, cap);
        HeadlessGame game(setup.seed);
        game.Boot();
        AutoplayRun run(game, setup);
        // A clock held for good (a dialogue nobody closes) still ends: at most the frames of the
        // cap at speed 1, and ten seconds more.
        const int64_t maxFrames = static_cast<int64_t>(cap / HeadlessApp::kFrameSeconds) + 600;
        for (int64_t f = 0; f < maxFrames && !run.Finished(); ++f) {
            game.RunFrame();
            ++frames;
            const std::vector<std::string> broken = CheckInvariants();
            if (broken.empty()) continue;
            ++failures;
            ADD_FAILURE() << "game " << i << " (seed " << setup.seed << ", preset "
                          << static_cast<int>(setup.preset) << ", " << autoplay::KindName(setup.kind)
                          << ") at game second " << Main::Instance().gameSeconds << ": " << broken.front();
            break;
        }
        const AutoplaySummary summary = run.Summary();
        won += summary.outcome == "won";
        lost += summary.outcome == "lost";
        seconds += summary.gameSeconds;
    }
    std::printf(
        "soak: %lld games (from %lld), %lld frames checked, %.0f game seconds, %lld won, %lld lost, "
        "%lld invariant failures\n",
        static_cast<long long>(games), static_cast<long long>(first), static_cast<long long>(frames), seconds,
        static_cast<long long>(won), static_cast<long long>(lost), static_cast<long long>(failures));
    EXPECT_GT(frames, games);
}

}  // namespace
}  // namespace gunworks::testing
