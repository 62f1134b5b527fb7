#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/engine/storage/SavePressure.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    return engine::ReadWholeFile(p).value_or("");
}
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

PlayerData Captured() {
    PlayerData d;
    SaveSections::Capture(d);
    return d;
}

// The game `loaded` is the game `saved` whose loading posted one notice more: the one that says the
// file could not be read, kept in the notice history as the last notice.
bool SavedPlusTheLoadingNotice(PlayerData loaded, const PlayerData& saved) {
    auto& kept = loaded.notices.noticeHistory;
    if (kept.size() != saved.notices.noticeHistory.size() + 1) return false;
    if (kept.back().entry != 52 || kept.back().source != AlarmHelper::kFromMenu) return false;
    kept.pop_back();
    return loaded == saved;
}

// A folder whose game file holds a company with 700 money and whose backup one with 500.
struct TwoSaves {
    TempFolder folder;
    PlayerData older, newer;
    TwoSaves() {
        GameOn game(folder.Path());
        game.Start();
        game.RunSeconds(1.1f);
        StartCompany("Acme");
        PlayerHelper::Instance().SetMoney(500.0f);
        Main::Instance().SaveData();
        older = Captured();
        PlayerHelper::Instance().SetMoney(700.0f);
        Main::Instance().SaveData();
        newer = Captured();
    }
    fs::path Main() const { return folder / "playerInfo.dat"; }
    fs::path Backup() const { return folder / "playerInfo.dat.bak"; }
};

// A damaged, truncated, emptied or foreign game file: the game loads the backup, says so once, keeps
// the bad file aside, and the next save keeps the good backup rather than the bad file.
TEST(MainSave, ADamagedGameFileFallsBackToTheBackupAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    const auto foreign = [](const std::string&) {
        return engine::EncodeSave(*RecordFileKey(), kGameFileVersion, "not a game");
    };
    const Case cases[] = {
        {"one byte flipped", [](std::string b) { return b[b.size() / 2] ^= 0x40, b; }},
        {"truncated", [](const std::string& b) { return b.substr(0, b.size() - 8); }},
        {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"the records key", foreign},
        {"garbage", [](const std::string& b) { return std::string(b.size(), '\x7f'); }},
    };
    TwoSaves saves;
    const std::string good = Bytes(saves.Main()), backup = Bytes(saves.Backup());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = c.damage(good);
        Put(saves.Main(), bad);
        Put(saves.Backup(), backup);
        ::testing::internal::CaptureStderr();
        GameOn game(saves.folder.Path());
        game.Start();
        game.RunSeconds(1.1f);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("loaded the backup"), std::string::npos);
        EXPECT_EQ(PlayerHelper::Instance().Money(), 500.0f);
        EXPECT_TRUE(SavedPlusTheLoadingNotice(Captured(), saves.older));
        EXPECT_EQ(Main::Instance().saveProblems.size(), 1u);
        EXPECT_EQ(AlarmHelper::Instance().popUpNum.size(), 1u);  // one notice, at the end of loading
        EXPECT_EQ(Bytes(saves.folder / "playerInfo.dat.damaged"), bad);
        EXPECT_FALSE(fs::exists(saves.Main()));

        Main::Instance().SaveData();
        EXPECT_EQ(Bytes(saves.Backup()), backup) << "the bad file must never become the backup";
        PlayerData again;
        EXPECT_EQ(GameFile(saves.folder.Path())->Load(again), engine::SaveContainer::Source::Main);
        EXPECT_TRUE(SavedPlusTheLoadingNotice(again, saves.older));
        game.RunSeconds(0.5f);
        EXPECT_EQ(AlarmHelper::Instance().popUpNum.size(), 1u);
    }

    // Both copies bad and no autosave beside them: no game in progress, the start-up still ends, and
    // nothing is deleted.
    for (const char* slot : {"playerInfo.dat.auto1", "playerInfo.dat.auto2", "playerInfo.dat.auto3"})
        fs::remove(saves.folder / slot);
    Put(saves.Main(), "junk");
    Put(saves.Backup(), "more junk!");
    ::testing::internal::CaptureStderr();
    GameOn game(saves.folder.Path());
    game.Start();
    game.RunSeconds(1.1f);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("nothing loaded"), std::string::npos);
    EXPECT_FALSE(Main::Instance().loading);
    EXPECT_FALSE(RandomGeneration::Instance().buildingMap);
    EXPECT_EQ(Bytes(saves.folder / "playerInfo.dat.damaged"), "junk");
    EXPECT_EQ(Bytes(saves.Backup()), "more junk!");
}

// A new game deletes the game file at once and keeps the records; the records file opens only
// with its own key.
TEST(MainSave, ANewGameDeletesTheGameFileAndKeepsTheRecords) {
    TempFolder folder;
    {
        GameOn game(folder.Path());
        game.Start();
        game.RunSeconds(1.1f);
        StartCompany("Acme");
        JournalHelper::Instance().game_start_num = 3;
        JournalHelper::Instance().playRecords.push_back(
            {"Old Co", 2, 4, 1234, true, engine::LocalDateTime{2024, 5, 1, 10, 0, 0}, 1, 95.5f});
        Main::Instance().OnApplicationQuit();
        ASSERT_TRUE(fs::exists(folder / "playerInfo.dat"));
        Main::Instance().ResetGame();  // the start of a new game: the saved game goes at once
        EXPECT_FALSE(fs::exists(folder / "playerInfo.dat"));
        EXPECT_FALSE(fs::exists(folder / "playerInfo.dat.bak"));
        EXPECT_TRUE(fs::exists(folder / "recordInfo.dat"));
    }
    GameOn game(folder.Path());  // killed before any save: no game, the records stay
    game.Start();
    game.RunSeconds(1.1f);
    EXPECT_FALSE(RandomGeneration::Instance().buildingMap);
    EXPECT_EQ(JournalHelper::Instance().game_start_num, 3);
    ASSERT_EQ(JournalHelper::Instance().playRecords.size(), 1u);
    EXPECT_EQ(JournalHelper::Instance().playRecords[0].companyName, "Old Co");
    EXPECT_EQ(JournalHelper::Instance().playRecords[0].playTime, 95.5f);
}

// A saving process killed at any byte of its write, or at any moment of a save, leaves a game file
// that loads: the old game or the new one, never nothing.
TEST(MainSave, ASaveKilledAtAnyPointLeavesTheOldOrTheNewGame) {
    TwoSaves saves;
    const std::string mainBytes = Bytes(saves.Main()), backupBytes = Bytes(saves.Backup());
    GameOn game(saves.folder.Path());
    game.Start();
    game.RunSeconds(1.1f);
    ASSERT_EQ(PlayerHelper::Instance().Money(), 700.0f);
    PlayerHelper::Instance().SetMoney(900.0f);
    RandomGeneration::Instance().buildingMap->At(1, 1) = 5;
    const PlayerData fresh = Captured();
    const size_t size = mainBytes.size();

    // Removed before they are written again: a save keeps its backup as a hard link of the file it
    // replaces, so writing into one in place could change the other.
    auto reset = [&] {
        for (const auto& e : fs::directory_iterator(saves.folder.Path()))
            if (e.path().filename().string().starts_with("playerInfo.dat")) fs::remove(e.path());
        Put(saves.Main(), mainBytes);
        Put(saves.Backup(), backupBytes);
    };
    auto check = [&](const std::string& what) {
        SCOPED_TRACE(what);
        PlayerData left;
        ::testing::internal::CaptureStderr();
        const auto source = GameFile(saves.folder.Path())->Load(left);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(source, engine::SaveContainer::Source::Main) << log;
        EXPECT_TRUE(left == saves.newer || left == fresh);
        return left == fresh;
    };

    // The child may write `limit` bytes to a file; the next byte kills it (SIGXFSZ).
    int killed = 0, points = 0;
    for (size_t limit = 0; limit <= size + 8; limit += std::max<size_t>(1, size / 150), ++points) {
        reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &r);
            Main::Instance().SaveData();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool died = WIFSIGNALED(status);
        killed += died;
        const bool isNew = check("killed after " + std::to_string(limit) + " bytes");
        EXPECT_EQ(isNew, !died) << limit;
    }
    EXPECT_GE(points, 100);
    EXPECT_GE(killed, 100);

    // SIGKILL at moments spread over whole saves (write, flush, backup link, rename).
    for (int i = 0; i < 40; ++i) {
        reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) Main::Instance().SaveData();
        }
        ::usleep(static_cast<useconds_t>(200 + 150 * i));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        check("SIGKILL after " + std::to_string(200 + 150 * i) + " us");
    }
}

// Saving where there is no room or no right to write, from the in-game menu as a player opens it: the
// previous save stays whole, the player is told once however often saving fails, and told again only
// if saving fails anew after a save has gone through.
class MainSaveUnderPressure : public ::testing::TestWithParam<SavePressure::Kind> {};

TEST_P(MainSaveUnderPressure, TellsThePlayerOnceAndKeepsThePreviousSave) {
    TempFolder temp;
    const fs::path dir = temp / "data";
    fs::create_directory(dir);
    SavePressure pressure(GetParam(), dir);
    if (!pressure.Ready()) GTEST_SKIP() << pressure.WhyNot();
    GameOn game(dir);
    game.Start();
    game.RunSeconds(1.1f);
    StartCompany("Acme");
    Main& main = Main::Instance();
    ButtonHelper& buttons = ButtonHelper::Instance();
    const auto openMenu = [&] {
        game.RunSeconds(0.1f);
        buttons.ShowPanel(ButtonHelper::kPanelCount);
        buttons.MenuClose();
    };
    const std::string notice = TextHelper::Instance().String_Content.at(53);
    const auto linesShown = [&] {
        const std::string& strip = AlarmHelper::Instance().notice_text->Text();
        size_t n = 0;
        for (size_t at = strip.find(notice); at != std::string::npos; at = strip.find(notice, at + 1)) ++n;
        return n;
    };
    openMenu();
    ASSERT_FALSE(main.gameSaveFailing);
    const std::string saved = Bytes(dir / "playerInfo.dat");
    const size_t problemsBefore = main.saveProblems.size();

    ::testing::internal::CaptureStderr();
    PlayerHelper::Instance().SetMoney(1234.0f);
    pressure.Apply();
    for (int i = 0; i < 4; ++i) openMenu();
    pressure.Lift();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(main.gameSaveFailing);
    EXPECT_EQ(main.saveFailureNotices, 1);
    EXPECT_EQ(linesShown(), 1u);
    EXPECT_NE(log.find(pressure.Reason()), std::string::npos) << log;
    // A failing save is written down once a file, not at every try.
    EXPECT_LE(main.saveProblems.size(), problemsBefore + 2);
    EXPECT_EQ(Bytes(dir / "playerInfo.dat"), saved);

    // Room again: the next save goes through quietly, and holds the game as it is now.
    openMenu();
    EXPECT_FALSE(main.gameSaveFailing);
    EXPECT_FALSE(main.recordSaveFailing);
    EXPECT_EQ(main.saveFailureNotices, 1);
    const PlayerData lastSaved = Captured();
    PlayerData now;
    ASSERT_EQ(GameFile(dir)->Load(now), engine::SaveContainer::Source::Main);
    EXPECT_TRUE(now == lastSaved);

    // Failing anew after that success is told anew.
    game.RunSeconds(AlarmHelper::kFadeSeconds + 0.5f);
    ::testing::internal::CaptureStderr();
    pressure.Apply();
    openMenu();
    openMenu();
    pressure.Lift();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(main.saveFailureNotices, 2);
    EXPECT_EQ(linesShown(), 1u);
    EXPECT_EQ(GameFile(dir)->Load(now), engine::SaveContainer::Source::Main);
    EXPECT_TRUE(now == lastSaved);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MainSaveUnderPressure, ::testing::ValuesIn(kSavePressures),
                         [](const auto& info) { return PressureName(info.param); });

}  // namespace
}  // namespace gunworks::testing
