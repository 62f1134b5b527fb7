/*
 * Plays one whole game without a window, with a built-in player in charge, and reports how it
 * went. RunAutoplay checks the options, prepares the CSV and the data folder, boots a HeadlessApp
 * and hands it to an AutoplayRun. That object starts the game through the new-game page, then runs
 * frames and calls back with a sample for each game second passed; the callback writes the CSV
 * rows and the minute lines. The game's state is read through its singletons, so the app must be
 * started before an AutoplayRun is made.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <random>

#include "app/Headless.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/Toggle.h"
#include "fmt/format.h"
#include "fmt/ranges.h"
#include "game/buildings/BuildHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

namespace fs = std::filesystem;

namespace {

// Real seconds of the loading screen before the main menu takes a tap.
constexpr float kLoadingSeconds = 1.1f;

// Takes the same four words ParseCommandLine accepts for --preset; a new preset has to be added in
// both places.
std::optional<Preset> ParsePreset(const std::string& word) {
    if (word == "easy") return Preset::Easy;
    if (word == "normal") return Preset::Normal;
    if (word == "hard") return Preset::Hard;
    if (word == "expert") return Preset::Expert;
    return std::nullopt;
}

// Drops the fraction and lets minutes run past 59: 125.7 gives "02:05" and 6000 gives "100:00".
std::string Clock(double seconds) {
    const int64_t s = static_cast<int64_t>(seconds);
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

// The second passed in is only the label of the sample; the figures are those of the moment of the
// call.
AutoplaySecond Sample(double gameSeconds) {
    AutoplaySecond s;
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const JournalHelper& journal = JournalHelper::Instance();
    s.gameSeconds = gameSeconds;
    s.money = ledger.Money();
    s.debtDue = std::max(0, journal.currentObjective.debts);
    for (int r = 0; r < 6; ++r) s.stocks[r] = ledger.Item(r);
    s.unitsSold = autoplay::Player::Instance().unitsSold;
    return s;
}

}  // namespace

// The steps follow the page's own order: loading frames first, then the page is opened, filled in
// and confirmed, and only after one more frame does the player begin. The loading frames are
// rounded up so that they cover at least kLoadingSeconds.
AutoplayRun::AutoplayRun(HeadlessApp& app, const AutoplaySetup& setup) : app_(app), setup_(setup) {
    // The main menu, then a new game as a player starts one from the new-game page.
    for (int i = 0; i < static_cast<int>(std::ceil(kLoadingSeconds / HeadlessApp::kFrameSeconds)); ++i)
        app_.RunFrame();
    // The player plays as one who has played before: the device has seen a game, so the new-game page
    // offers the tutorial switch (which it turns off) and no opening scene comes before the game.
    JournalHelper& journal = JournalHelper::Instance();
    journal.game_start_num = std::max(journal.game_start_num, 1);
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    if (page.tutoHideToggle) page.tutoHideToggle->Set(true);
    // The preset's enum value is the index into the toggles, so the order of Preset must match the
    // page's. A missing toggle is skipped, which leaves the page's own choice standing.
    if (auto* preset = page.difficultyToggles[static_cast<size_t>(setup_.preset)]) preset->Set(true);
    page.corporationName_Input->Set("Autoplay Arms");
    page.seed_input->Set(std::to_string(setup_.seed));
    page.SeedInputEnd();
    page.GameStartPopUp();
    // The confirmation is answered only if GameStartPopUp left it showing.
    if (page.newgamePopUp && page.newgamePopUp->ActiveSelf()) page.GameStart(true);
    // Should the switch not have taken, the tutorial is off all the same: its dialogues and holds are
    // not the player's game.
    journal.tutorialHide = true;
    app_.RunFrame();
    autoplay::Player::Instance().Begin(setup_.kind);
    // The game clock need not read zero here, so the cap, the samples and the summary all count
    // from this value. The first sample is for second 1; there is none for second 0.
    startSeconds_ = Main::Instance().gameSeconds;
    nextSecond_ = 1.0;
}

// With a start at 2.5 and a cap of 6000, the run is finished once the clock reads 6002.5, unless
// the player finishes earlier.
bool AutoplayRun::Finished() const {
    return autoplay::Player::Instance().Finished() ||
           Main::Instance().gameSeconds - startSeconds_ >= setup_.capSeconds;
}

bool AutoplayRun::RunSeconds(double seconds, const std::function<void(const AutoplaySecond&)>& perSecond) {
    const Main& main = Main::Instance();
    const double until = main.gameSeconds + seconds;
    // A clock that stands (a dialogue the player cannot close) would never reach `until`: frames are
    // bounded by twice the game time at speed 1.
    const int64_t maxFrames = static_cast<int64_t>(seconds * 2.0 / HeadlessApp::kFrameSeconds) + 600;
    // For 60 seconds and frames of 1/60 s the bound is about 7200 + 600 = 7800 frames.
    for (int64_t f = 0; f < maxFrames && main.gameSeconds < until; ++f) {
        if (Finished()) break;
        app_.RunFrame();
        const double played = main.gameSeconds - startSeconds_;
        // One frame may cross several whole seconds. If the played time goes from 2.9 to 5.1, the
        // callback gets seconds 3, 4 and 5, all with the figures of the same moment. nextSecond_
        // is kept between calls, so no second is repeated or skipped when RunSeconds is called
        // again.
        while (played >= nextSecond_) {
            if (perSecond) perSecond(Sample(nextSecond_));
            nextSecond_ += 1.0;
        }
    }
    return !Finished();
}

AutoplaySummary AutoplayRun::Summary() const {
    AutoplaySummary s;
    const autoplay::Player& player = autoplay::Player::Instance();
    const JournalHelper& journal = JournalHelper::Instance();
    // A win is tested first here and for the cause, so the two agree even if both flags are set.
    s.outcome = journal.gameWin ? "won" : journal.gameOver ? "lost" : "unfinished";
    s.cause = journal.gameWin    ? "all debts repaid"
              : journal.gameOver ? (player.cause.empty() ? "money ran out" : player.cause)
                                 : "time cap";
    s.score = JournalHelper::GetScore();
    s.gameSeconds = Main::Instance().gameSeconds - startSeconds_;
    s.unitsSold = player.unitsSold;
    s.unitsSoldAll = player.unitsSoldAll;
    // One is taken off unless the game was won: a stack of 3 gives 2 debts paid in a lost game and
    // 3 in a won one. The clamp keeps a stack of 0 from giving -1.
    s.debtsPaid = std::max(0, journal.objective_time_stack - (journal.gameWin ? 0 : 1));
    return s;
}

int RunAutoplay(const Options& options, std::ostream& out, std::ostream& err) {
    AutoplaySetup setup;
    const auto kind = autoplay::ParseKind(options.autoplay);
    const auto preset = ParsePreset(options.preset);
    if (!kind || !preset) {
        err << "gunworks: --autoplay takes capable, passive or careless and --preset easy, normal, hard or "
               "expert\n";
        return 2;
    }
    setup.kind = *kind;
    setup.preset = *preset;
    // The cast loses nothing, as ParseCommandLine keeps --seed within 32 bits.
    if (options.seed) setup.seed = static_cast<int32_t>(*options.seed);
    if (options.autoplayCap) setup.capSeconds = static_cast<double>(*options.autoplayCap);

    std::ofstream csv;
    if (!options.autoplayCsv.empty()) {
        // Opened before the game is booted, so a path that cannot be written ends the run at once
        // rather than after a whole game.
        csv.open(options.autoplayCsv, std::ios::binary | std::ios::trunc);
        if (!csv) {
            err << "gunworks: cannot write the autoplay table " << options.autoplayCsv << "\n";
            return 1;
        }
        // The six stock names stand for ledger items 0 to 5 in that order; the row format in
        // perSecond must keep the same columns.
        csv << "second,money,debt,stone,coal,copper,iron,food,research,units_sold\n";
    }

    // The player's games must not touch the device's own saves and records: without --data-dir they
    // are kept in a folder of their own that goes when the game ends.
    Options run = options;
    std::optional<fs::path> scratch;
    if (run.dataDir.empty()) {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        std::random_device device;
        const fs::path dir = base / fmt::format("gunworks-autoplay-{:08x}", device());
        // ec is tested first for the result of temp_directory_path. create_directories returns
        // false for a folder that already exists, so a name that is taken is refused; otherwise
        // Cleanup would later delete a folder this run did not make.
        if (ec || !fs::create_directories(dir, ec) || ec) {
            err << "gunworks: cannot make a data folder for the autoplay under " << base.string() << "\n";
            return 1;
        }
        scratch = dir;
        run.dataDir = dir.string();
    }
    // Declared outside the try block, so it is destroyed after the HeadlessApp inside it, and the
    // folder outlives the app that uses it. It runs on every return from here on. With --data-dir
    // given, scratch is empty and nothing is removed. The error_code overload keeps remove_all
    // from throwing file system errors out of a destructor.
    struct Cleanup {
        std::optional<fs::path>& dir;
        ~Cleanup() {
            std::error_code ec;
            if (dir) fs::remove_all(*dir, ec);
        }
    } cleanup{scratch};

    std::string error;
    auto dir = ResolveDataDir(run, error);
    if (!dir) {
        err << "gunworks: " << error << "\n";
        return 2;
    }
    try {
        HeadlessApp app(run, *dir);
        app.Start();
        AutoplayRun game(app, setup);
        out << fmt::format("autoplay {} on {}, seed {}\n", autoplay::KindName(setup.kind), options.preset,
                           setup.seed);
        auto perSecond = [&](const AutoplaySecond& s) {
            if (csv.is_open())
                csv << fmt::format("{},{:.2f},{},{:.2f},{:.2f},{:.2f},{:.2f},{:.2f},{:.2f},{}\n",
                                   s.gameSeconds, s.money, s.debtDue, s.stocks[0], s.stocks[1], s.stocks[2],
                                   s.stocks[3], s.stocks[4], s.stocks[5], s.unitsSold);
            // Exact comparison works because the sampled seconds are whole numbers, counted up
            // from 1.0 in steps of 1.0. A line is printed at 60, 120 and so on.
            if (std::fmod(s.gameSeconds, 60.0) == 0.0) {
                const Objective& o = JournalHelper::Instance().currentObjective;
                const std::string due =
                    o.debts > 0 ? fmt::format("{} in {}", o.debts, Clock(o.deadline)) : "none";
                const Order& order = MarketManager::Instance().currentOrder;
                const std::string market =
                    order.open ? fmt::format("order {} wants {}", MarketManager::Instance().market_time_stack,
                                             order.remainOrder)
                               : "no order";
                out << fmt::format(
                    "{}  money {:.0f}  debt {}  stone {:.0f} coal {:.0f} copper {:.0f} iron {:.0f} food "
                    "{:.0f} "
                    "research {:.0f}  sold {}  {}  buildings {}  [{}]\n",
                    Clock(s.gameSeconds), s.money, due, s.stocks[0], s.stocks[1], s.stocks[2], s.stocks[3],
                    s.stocks[4], s.stocks[5], s.unitsSold, market,
                    fmt::join(BuildHelper::Instance().OwnedNumberOfBuilding, "/"),
                    autoplay::Player::Instance().planStep);
            }
        };
        // The body is empty because perSecond does the output; the loop ends when RunSeconds
        // reports the game finished or capped.
        while (game.RunSeconds(60.0, perSecond)) {
        }
        const AutoplaySummary s = game.Summary();
        // No sales at all gives 0 rather than a division by zero; 30 of 120 units gives 25.0.
        const double share = s.unitsSoldAll > 0 ? 100.0 * s.unitsSold / s.unitsSoldAll : 0.0;
        out << fmt::format(
            "outcome {}{}  score {}  game time {} ({:.0f} s)  units sold {} of {} ({:.1f} %)\n", s.outcome,
            s.cause.empty() ? "" : " (" + s.cause + ")", s.score, Clock(s.gameSeconds), s.gameSeconds,
            s.unitsSold, s.unitsSoldAll, share);
        // The same result as key=value pairs on one line, for scripts to read. The cause is quoted
        // because it contains spaces.
        out << fmt::format(
            "summary kind={} preset={} seed={} outcome={} cause=\"{}\" score={} seconds={:.0f} sold={} "
            "soldAll={} "
            "debtsPaid={}\n",
            autoplay::KindName(setup.kind), options.preset, setup.seed, s.outcome, s.cause, s.score,
            s.gameSeconds, s.unitsSold, s.unitsSoldAll, s.debtsPaid);
    } catch (const std::exception& e) {
        err << "gunworks: " << e.what() << "\n";
        return 1;
    }
    if (csv.is_open()) {
        // Rows may still sit in the stream's buffer, so a full disk can show only at close. The
        // state is therefore tested afterwards, and a failed table returns 1 even though the game
        // was played.
        csv.close();
        if (!csv) {
            err << "gunworks: cannot write the autoplay table " << options.autoplayCsv << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace gunworks
