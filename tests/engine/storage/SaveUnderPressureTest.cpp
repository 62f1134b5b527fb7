#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/storage/SaveFile.h"

// A save written where there is no room or no right to write: the write fails with its reason, and
// the previous save and its backup stay as they were, with no temporary file left beside them. (That
// the game then tells the player, once, belongs to the game's notices.)

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Ledger {
    std::vector<int32_t> history;
};
template <class Ar>
void Serialize(Ar& ar, Ledger& l) {
    ar.Field("history", l.history);
}

const SaveKey kKey = *SaveKey::FromBase64("dGVzdGdhbTE=", "dGVzdGl2MDE=");

// Runs `write` in a child process (where limits and a lesser user can be set without touching the
// test) and gives its exit code: 0 when the write failed as it must, with its reason on `reason`.
int InChild(const std::function<bool(std::string&)>& write, std::string& reason) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string why;
        const bool failed = write(why);
        (void)!::write(pipeFds[1], why.data(), why.size());
        ::_exit(failed ? 0 : 1);
    }
    ::close(pipeFds[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The previous save (written twice, so it has a backup), and the larger one that will not fit.
struct Saves {
    fs::path dir;
    SaveContainer save;
    std::string before, backupBefore;
    Ledger large;
    explicit Saves(const fs::path& d) : dir(d), save(d / "playerInfo.dat", kKey, 1) {
        EXPECT_TRUE(save.Save(Ledger{{1, 2, 3}}));
        EXPECT_TRUE(save.Save(Ledger{{4, 5, 6}}));
        before = ReadText(save.File());
        backupBefore = ReadText(save.BackupFile());
        large.history.assign(50'000, 7);  // 200 KB
    }
    void ExpectUntouched() const {
        EXPECT_EQ(ReadText(save.File()), before);
        EXPECT_EQ(ReadText(save.BackupFile()), backupBefore);
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"playerInfo.dat", "playerInfo.dat.bak"}));
        Ledger loaded;
        EXPECT_EQ(save.Load(loaded), SaveContainer::Source::Main);
        EXPECT_EQ(loaded.history, (std::vector<int32_t>{4, 5, 6}));
    }
};

TEST(SaveUnderPressure, AFileSizeLimitLeavesThePreviousSaveWhole) {
    TempFolder temp;
    Saves s(temp.Path());
    std::string reason;
    EXPECT_EQ(InChild(
                  [&](std::string& why) {
                      // The disk "fills" at 64 KB into the new file; the write then fails instead of the
                      // process being killed.
                      ::signal(SIGXFSZ, SIG_IGN);
                      const rlimit limit{64 * 1024, 64 * 1024};
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                      return !s.save.Save(s.large, &why);
                  },
                  reason),
              0);
    EXPECT_NE(reason.find("cannot write"), std::string::npos) << reason;
    s.ExpectUntouched();
}

// A real full file system: a small tmpfs, filled up. Needs the right to mount, which a test run
// as a plain user does not have.
TEST(SaveUnderPressure, AFullFileSystemLeavesThePreviousSaveWhole) {
    TempFolder temp;
    const fs::path mountPoint = temp / "full";
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "no right to mount a tmpfs here";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    Saves s(mountPoint);
    // Fill what is left, so the new save's temporary file runs out of room.
    {
        std::string filler(4096, 'x');
        FILE* f = std::fopen((mountPoint / "filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size()) {
        }
        std::fclose(f);
    }
    std::string why;
    EXPECT_FALSE(s.save.Save(s.large, &why));
    EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
    fs::remove(mountPoint / "filler");
    s.ExpectUntouched();
}

// A folder the program may not write: as root, which may write anywhere, the write runs as an
// ordinary user in a child process.
TEST(SaveUnderPressure, AReadOnlyFolderLeavesThePreviousSaveWhole) {
    TempFolder temp;
    const fs::path dir = temp / "saves";
    fs::create_directory(dir);
    Saves s(dir);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string reason;
    EXPECT_EQ(InChild(
                  [&](std::string& why) {
                      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                          why = "cannot drop root";
                          return false;
                      }
                      return !s.save.Save(s.large, &why);
                  },
                  reason),
              0)
        << reason;
    EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    s.ExpectUntouched();
}

}  // namespace
