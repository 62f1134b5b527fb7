#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <future>

#include "TempFolder.h"
#include "engine/storage/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Settings, ValuesSurviveAReload) {
    TempFolder temp;
    fs::path file = temp / "settings.json";
    {
        SettingsStore s(file);
        EXPECT_FALSE(s.HasKey("music"));
        EXPECT_EQ(s.GetInt("music", 7), 7);
        EXPECT_TRUE(s.SetInt("language", -2));
        EXPECT_TRUE(s.SetFloat("music", 0.1f));
        EXPECT_TRUE(s.SetFloat("whole", 3.0f));
        EXPECT_TRUE(s.SetString("name", "한국 Arms"));
        EXPECT_TRUE(s.SetInt("gone", 1));
        EXPECT_TRUE(s.DeleteKey("gone"));
        EXPECT_FALSE(s.SetFloat("bad", NAN));
    }
    SettingsStore s(file);
    EXPECT_EQ(s.GetInt("language"), -2);
    EXPECT_EQ(s.GetFloat("music"), 0.1f);  // bit-exact
    EXPECT_EQ(s.GetFloat("whole"), 3.0f);
    EXPECT_EQ(s.GetInt("whole", -1), -1);  // a float is not an int
    EXPECT_EQ(s.GetFloat("language"), -2.0f);
    EXPECT_EQ(s.GetString("name"), "한국 Arms");
    EXPECT_EQ(s.GetString("language", "dflt"), "dflt");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_FALSE(s.HasKey("bad"));
}

TEST(Settings, DamagedFileIsSetAsideAndDefaultsUsed) {
    const char* cases[] = {
        "{\"music\": 0.5",           // cut short
        "[1, 2]",                    // not an object
        "{\"music\": [0.5]}",        // a value of the wrong type
        "{\"music\": true}",         // bool is not one of ours
        "{\"music\": 99999999999}",  // beyond int32
        "{\"music\": -1e39}",        // beyond float: it would read as infinity
        "\xff\xfe\x00garbage",       // not text at all
    };
    for (const char* text : cases) {
        TempFolder temp;
        fs::path file = temp / "settings.json";
        WriteText(file, text);
        testing::internal::CaptureStderr();
        SettingsStore s(file);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s.HasKey("music")) << text;
        EXPECT_EQ(s.GetFloat("music", 1.0f), 1.0f);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("settings.json.damaged"), std::string::npos) << log;
        EXPECT_EQ(ReadText(temp / "settings.json.damaged"), text);
        // The next write makes a fresh file and leaves the damaged one alone.
        EXPECT_TRUE(s.SetInt("music", 3));
        EXPECT_EQ(SettingsStore(file).GetInt("music"), 3);
        EXPECT_EQ(ReadText(temp / "settings.json.damaged"), text);
    }
}

// Each damaged file is kept under a name of its own: a second fault must not replace the first.
TEST(Settings, EveryDamagedFileIsKept) {
    TempFolder temp;
    const fs::path file = temp / "settings.json";
    const char* texts[] = {"{\"music\": 0.5", "[1]", "nonsense"};
    for (const char* text : texts) {
        WriteText(file, text);
        testing::internal::CaptureStderr();
        SettingsStore s(file);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(s.SetInt("music", 1));
    }
    EXPECT_EQ(ReadText(temp / "settings.json.damaged"), texts[0]);
    EXPECT_EQ(ReadText(temp / "settings.json.damaged.2"), texts[1]);
    EXPECT_EQ(ReadText(temp / "settings.json.damaged.3"), texts[2]);
    EXPECT_EQ(SettingsStore(file).GetInt("music"), 1);
}

// Only a regular file is read: a pipe under the settings' name (which once blocked the start until
// something wrote to it) or a folder is set aside like a damaged file, and the defaults are used.
TEST(Settings, APipeOrAFolderIsNotReadAndDoesNotBlock) {
    for (const bool pipe : {true, false}) {
        TempFolder temp;
        const fs::path file = temp / "settings.json";
        if (pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            fs::create_directory(file);
        testing::internal::CaptureStderr();
        auto opened = std::async(std::launch::async, [&] { return SettingsStore(file).GetInt("music", 7); });
        if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Unblock the reader so the test ends, then fail.
            int fd = ::open(file.c_str(), O_WRONLY);
            ::close(fd);
            opened.wait();
            testing::internal::GetCapturedStderr();
            FAIL() << "reading a pipe as the settings blocked";
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened.get(), 7);
        EXPECT_NE(log.find("is not a regular file"), std::string::npos) << log;
        EXPECT_EQ(fs::status(temp / "settings.json.damaged").type(),
                  pipe ? fs::file_type::fifo : fs::file_type::directory);
        EXPECT_TRUE(SettingsStore(file).SetInt("music", 2));
        EXPECT_EQ(SettingsStore(file).GetInt("music"), 2);
    }
}

TEST(Settings, FailedWriteIsReported) {
    TempFolder temp;
    SettingsStore s(temp / "no-such-folder" / "settings.json");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.SetInt("music", 1));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.LastError().empty());
    EXPECT_EQ(s.GetInt("music"), 1);  // still held in memory
}
