#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/Archive.h"
#include "engine/storage/SaveFile.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveFiles.h"

// The program's own command line: exit codes and messages, as a user or a script sees them.

namespace fs = std::filesystem;

namespace {

struct Ledger {
    float stone = 0.0f;
    int32_t money = 0;
    std::string name;
};

template <class Ar>
void Serialize(Ar& ar, Ledger& l) {
    ar.Field("stone", l.stone);
    ar.Field("money", l.money);
    ar.Field("name", l.name);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("gunworks_program_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with `args` (already shell-quoted where needed) in the test's folder.
    // `limits` are shell commands run first (ulimit, trap).
    int Run(const std::string& args, const std::string& limits = "") {
        const std::string command = "cd '" + dir_.string() + "' && " + limits + " '" GUNWORKS_BINARY "' " +
                                    args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out = ReadFile(dir_ / "out.txt");
        err = ReadFile(dir_ / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the program with `args`, its output thrown away, and gives the exit code and the most
    // memory the process held (its peak resident size, in megabytes), read from /proc while it runs:
    // the rusage of a child would count the test's own memory, which it shares until it starts.
    std::pair<int, long> RunMeasured(std::vector<std::string> args) {
        args.insert(args.begin(), GUNWORKS_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Under AddressSanitizer the program keeps freed memory aside to catch late uses; a measure
        // of what it needs must not count that.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back("ASAN_OPTIONS=quarantine_size_mb=0");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        const std::string errFile = (dir_ / "err.txt").string();
        posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) return {-1, 0};
        long peakKb = 0;
        int status = 0;
        const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            std::ifstream in(statusFile);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("VmHWM:", 0) == 0) peakKb = std::max(peakKb, std::stol(line.substr(6)));
            ::usleep(5000);
        }
        err = ReadFile(dir_ / "err.txt");
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, peakKb / 1024};
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    fs::path dir_;
    std::string out, err;
};

TEST_F(Program, BadFlagsPrintTheReasonAndTheUsageAndExit2) {
    for (const char* args :
         {"--seed abc", "--headless --frames -1", "--frobnicate", "--data-dir", "--script x.scn"}) {
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_EQ(err.rfind("gunworks: ", 0), 0u) << err;
        EXPECT_NE(err.find("usage: gunworks [--headless]"), std::string::npos) << args;
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(out.find("--dump-save FILE"), std::string::npos);
    // The version the menus show ("ver 1.0.6"), as a number.
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(out, "gunworks 1.0.6\n");
    EXPECT_EQ("gunworks " + gunworks::Main::VersionText(gunworks::Main::GameVersion).substr(4) + "\n", out);
}

TEST_F(Program, HeadlessRunsFramesAndReportsScriptProblems) {
    EXPECT_EQ(Run("--headless --data-dir data --frames 5"), 0) << err;
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
    EXPECT_EQ(Run("--headless --data-dir data --script missing.scn"), 2);
    EXPECT_EQ(err, "gunworks: cannot read the script missing.scn\n");
    // A mistake in the script is found before the first line runs.
    Write("bad.scn", "wait 1 s\nexpect Demo.playCount 0\njump 3\n");
    EXPECT_EQ(Run("--headless --demo --data-dir data --script bad.scn"), 1);
    EXPECT_EQ(err, "bad.scn:3: expected a command found 'jump'\n");
    EXPECT_TRUE(out.empty());
    Write("ok.scn", "wait 2 f\necho Demo.seed\nexpect Demo.seed -77\n");
    EXPECT_EQ(Run("--headless --demo --seed -77 --data-dir data --script ok.scn"), 0) << err;
    EXPECT_EQ(out, "Demo.seed = -77\n1 passed, 0 failed\n");
}

TEST_F(Program, DumpSavePrintsJsonAndRefusesADamagedFile) {
    auto save = gunworks::GameFile(dir_);
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->Save(Ledger{2.5f, 1000, "Acme \"Arms\""}));
    ASSERT_EQ(Run("--dump-save playerInfo.dat"), 0) << err;
    // The file carries the version this build writes.
    EXPECT_EQ(out, "{\n  \"version\": " + std::to_string(gunworks::kGameFileVersion) + R"(,
  "record": {
    "stone": 2.5,
    "money": 1000,
    "name": "Acme \"Arms\""
  }
}
)");
    std::string bytes = ReadFile(dir_ / "playerInfo.dat");
    bytes[bytes.size() / 2] ^= 0x5A;
    Write("damaged.dat", bytes);
    EXPECT_EQ(Run("--dump-save damaged.dat"), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(err.rfind("gunworks: cannot read the save damaged.dat: ", 0), 0u) << err;
    EXPECT_EQ(Run("--dump-save nowhere.dat"), 1);
    EXPECT_EQ(err.rfind("gunworks: cannot read the save ", 0), 0u) << err;
    // The file is read, never changed.
    EXPECT_EQ(ReadFile(dir_ / "damaged.dat"), bytes);
}

}  // namespace

namespace {

// A valid save that claims much for its size: 15 million empty records in a list, 60 MB. Every
// record is really there, so the reader accepts it; the dump once built it as one document and took
// a gigabyte. It is written as it is read now, so the program holds the file and little more.
TEST_F(Program, DumpingAFileOfMillionsOfEmptyRecordsTakesNoMoreMemoryThanTheFile) {
    constexpr uint32_t kRecords = 15'000'000;
    std::string payload;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) payload.push_back(static_cast<char>(v >> (8 * i)));
    };
    u32(1);
    payload += std::string(1, char(10)) + "goodsInfos" + char(engine::ValueTag::RecordList);
    u32(kRecords);
    payload.append(size_t{kRecords} * 4, '\0');
    auto save = gunworks::GameFile(dir_);
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->Write(payload));
    const size_t fileMb = fs::file_size(save->File()) >> 20;
    payload = {};
    const auto [code, peakMb] = RunMeasured({"--dump-save", save->File().string()});
    EXPECT_EQ(code, 0) << err;
    // What the program needs to dump a save of no fields: its own code and start, which grow with
    // the game and (much more) under the sanitizer, and are not the file's part.
    const fs::path small = dir_ / "small.dat";
    auto smallSave = engine::SaveContainer(small, *gunworks::GameFileKey(), gunworks::kGameFileVersion);
    ASSERT_TRUE(smallSave.Write(std::string(4, '\0')));  // a record of no fields
    const auto [smallCode, baseMb] = RunMeasured({"--dump-save", small.string()});
    EXPECT_EQ(smallCode, 0) << err;
    // Beyond that, the file and its decrypted text, each once; the sanitizer build's allocator adds
    // its own share. Reading a record per claimed entry took 1 GB.
    EXPECT_GT(peakMb, static_cast<long>(fileMb));
    EXPECT_LT(peakMb - baseMb, static_cast<long>(3 * fileMb)) << "file of " << fileMb << " MB, program alone "
                                                              << baseMb << " MB";
}

// A failed write is an error and exit 1, never an empty PNG and exit 0: onto /dev/full, and onto a
// disk that fills up mid-file (a file size limit; the shell ignores the signal so the write fails with
// an error the program sees), where the earlier screenshot of that name stays whole.
TEST_F(Program, AScreenshotThatCannotBeWrittenIsAnError) {
    EXPECT_EQ(Run("--headless --data-dir data --screenshot /dev/full"), 1);
    EXPECT_EQ(
        err,
        "gunworks: cannot write the screenshot /dev/full: cannot write /dev/full: No space left on device\n");
    Write("shot.png", "the earlier screenshot");
    EXPECT_EQ(Run("--headless --data-dir data --screenshot shot.png", "ulimit -f 8; trap '' XFSZ;"), 1);
    EXPECT_EQ(err.rfind("gunworks: cannot write the screenshot shot.png: cannot write ", 0), 0u) << err;
    EXPECT_EQ(ReadFile(dir_ / "shot.png"), "the earlier screenshot");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left.size(), 4u) << "no temporary file is left: " << ::testing::PrintToString(left);
    EXPECT_EQ(Run("--headless --data-dir data --screenshot shot.png"), 0) << err;
    EXPECT_EQ(ReadFile(dir_ / "shot.png").substr(1, 3), "PNG");
}

// One whole game of the built-in player on a fixed seed: a change of rules or data that breaks the game
// (a player who can no longer win Normal, or a control who no longer loses) shows here.
TEST_F(Program, TheAutoplayPlaysAWholeGameToItsEnd) {
    ASSERT_EQ(Run("--headless --autoplay --preset normal --seed 1 --data-dir data --autoplay-csv money.csv"),
              0)
        << err;
    EXPECT_NE(out.find("autoplay capable on normal, seed 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n01:00  money "), std::string::npos) << out;
    EXPECT_NE(out.find("outcome won (all debts repaid)"), std::string::npos) << out;
    EXPECT_NE(out.find("summary kind=capable preset=normal seed=1 outcome=won"), std::string::npos) << out;
    // One line per game second after the heading, money first.
    const std::string csv = ReadFile(dir_ / "money.csv");
    EXPECT_EQ(csv.rfind("second,money,debt,stone,coal,copper,iron,food,research,units_sold\n1,", 0), 0u);
    const auto seconds = static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')) - 1;
    EXPECT_GT(seconds, 30u * 60u);

    ASSERT_EQ(Run("--headless --autoplay passive --seed 1 --data-dir data"), 0) << err;
    EXPECT_NE(out.find("outcome=lost cause=\"debt 1 unpaid\""), std::string::npos) << out;
}

// A table that cannot be written stops the run before the game; without --data-dir the games keep
// nothing in the device's own data folder.
TEST_F(Program, TheAutoplayKeepsItsFilesToItself) {
    EXPECT_EQ(Run("--headless --autoplay --autoplay-csv no/such/folder/m.csv --data-dir data"), 1);
    EXPECT_NE(err.find("gunworks: cannot write the autoplay table no/such/folder/m.csv"), std::string::npos)
        << err;
    EXPECT_EQ(out.find("outcome"), std::string::npos);

    fs::create_directories(dir_ / "home");
    ASSERT_EQ(Run("--headless --autoplay passive --autoplay-cap 90",
                  "HOME='" + (dir_ / "home").string() + "' XDG_DATA_HOME='" + (dir_ / "home").string() + "'"),
              0)
        << err;
    EXPECT_NE(out.find("outcome unfinished (time cap)"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_empty(dir_ / "home"));
}

}  // namespace
