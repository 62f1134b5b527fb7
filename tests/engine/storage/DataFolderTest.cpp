/*
 * Checks where the game's files live and how they are written. DataFolder::DefaultPath and
 * PathFromArguments choose a path from the environment and command line, Open turns it into an
 * existing folder, and PathOf names files inside it. AtomicWrite replaces a file as a whole and
 * can keep the former contents as a backup, and ReadWholeFile reads one back up to a size limit.
 * ScopedEnv changes process-wide variables, so guards on the same name must be undone in reverse
 * order.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // Copies the old value at once, since the text getenv returns may change with the next setenv.
    // The name is kept only as a pointer and has to outlive the object; a null value unsets the
    // variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/data/gunworks"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/player/.local/share/gunworks"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/player/.local/share/gunworks"));
    // This second guard on HOME saves /home/player. It is destroyed before the first one, which
    // then restores the real value.
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(DataFolder::DefaultPath().empty());
    std::string error;
    // An empty path means that no default was found; Open refuses it, and its message points to
    // the flag.
    EXPECT_FALSE(DataFolder::Open(DataFolder::DefaultPath(), &error));
    EXPECT_NE(error.find("--data-dir"), std::string::npos);
}

TEST(DataFolder, DataDirFlag) {
    ScopedEnv xdg("XDG_DATA_HOME", "/data");
    struct Case {
        std::vector<const char*> args;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {{"gunworks", "--headless"}, fs::path("/data/gunworks")},
        {{"gunworks", "--data-dir", "/tmp/x", "--headless"}, fs::path("/tmp/x")},
        {{"gunworks", "--data-dir=/tmp/y"}, fs::path("/tmp/y")},
        {{"gunworks", "--data-dir"}, std::nullopt},
        {{"gunworks", "--data-dir="}, std::nullopt},
        {{"gunworks", "--data-dirt", "/tmp/z"}, fs::path("/data/gunworks")},  // not our flag
    };
    for (const Case& c : cases) {
        std::string error;
        auto path = DataFolder::PathFromArguments(int(c.args.size()), c.args.data(), &error);
        EXPECT_EQ(path, c.expected) << c.args.back();
        // An error text is given exactly when no path is.
        EXPECT_EQ(error.empty(), c.expected.has_value()) << error;
    }
}

TEST(DataFolder, CreatesFolderAndDeletesQuietly) {
    TempFolder temp;
    auto folder = DataFolder::Open(temp / "a" / "b");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::is_directory(temp / "a" / "b"));
    EXPECT_FALSE(folder->Exists("playerInfo.dat"));
    EXPECT_TRUE(folder->Delete("playerInfo.dat"));  // missing is no error
    WriteText(folder->PathOf("playerInfo.dat"), "x");
    EXPECT_TRUE(folder->Exists("playerInfo.dat"));
    EXPECT_TRUE(folder->Delete("playerInfo.dat"));
    EXPECT_FALSE(folder->Exists("playerInfo.dat"));

    // A plain file name is expected; dot names and names with a slash throw, even a/b, which would
    // stay inside the folder.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"})
        EXPECT_THROW(folder->PathOf(bad), std::invalid_argument) << bad;

    WriteText(temp / "file", "x");
    std::string error;
    EXPECT_FALSE(DataFolder::Open(temp / "file", &error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicWrite, ReplacesAndKeepsBackup) {
    TempFolder temp;
    fs::path file = temp / "save.dat";
    ASSERT_TRUE(AtomicWrite(file, "first"));
    EXPECT_EQ(ReadText(file), "first");
    EXPECT_FALSE(fs::exists(BackupPathOf(file)));
    ASSERT_TRUE(AtomicWrite(file, "second"));
    // The explicit length keeps the zero byte and the x after it; without it the string would end
    // at "third".
    ASSERT_TRUE(AtomicWrite(file, std::string("third\0x", 7)));
    EXPECT_EQ(ReadText(file), std::string("third\0x", 7));
    EXPECT_EQ(ReadText(BackupPathOf(file)), "second");
    // With no backup step the earlier backup stays as it is, now two versions behind the file.
    ASSERT_TRUE(AtomicWrite(file, "fourth", nullptr, /*keepBackup=*/false));
    EXPECT_EQ(ReadText(BackupPathOf(file)), "second");
    // Only the file and its backup are left: no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 2);
}

TEST(AtomicWrite, FailureLeavesOldFileWhole) {
    TempFolder temp;
    fs::path file = temp / "save.dat";
    ASSERT_TRUE(AtomicWrite(file, "old"));
    // A folder where the backup should go makes keeping the backup fail after the new bytes are written.
    fs::create_directories(temp / "save.dat.bak" / "in-the-way");
    std::string error;
    // The backup is made before the new bytes take the file's place, so when it fails the old
    // contents are still under the real name.
    EXPECT_FALSE(AtomicWrite(file, "new", &error));
    EXPECT_NE(error.find("backup"), std::string::npos) << error;
    EXPECT_EQ(ReadText(file), "old");

    // A folder in place of the file itself: the final rename fails.
    fs::create_directories(temp / "taken" / "x");
    EXPECT_FALSE(AtomicWrite(temp / "taken", "new", &error));
    EXPECT_TRUE(fs::is_directory(temp / "taken" / "x"));
    // The parent folder is not created here, unlike in DataFolder::Open.
    EXPECT_FALSE(AtomicWrite(temp / "missing" / "save.dat", "x", &error));
    // No temporary file is left behind by any of them.
    for (const auto& entry : fs::directory_iterator(temp.Path()))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(ReadWholeFile, RefusesMissingAndOversizedFiles) {
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(temp / "none", &error));
    WriteText(temp / "big", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_FALSE(ReadWholeFile(temp / "big", &error, 99));
    EXPECT_EQ(ReadWholeFile(temp / "big", &error, 100)->size(), 100u);
}
