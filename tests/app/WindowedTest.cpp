#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The windowed program on a machine with no display: one line that points to --headless, exit 2,
// and no window left running.

namespace fs = std::filesystem;

TEST(Windowed, WithNoDisplayItSaysSoInOneLineAndExits2) {
    const fs::path work = fs::temp_directory_path() / ("gunworks_windowed_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    // No X or Wayland display, and no video driver asked for: SDL finds only drivers that show nothing.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= XDG_RUNTIME_DIR=" + work.string() +
        " timeout 20 '" + GUNWORKS_BINARY + "' --gallery --data-dir '" + (work / "data").string() + "' >'" +
        (work / "out.txt").string() + "' 2>'" + (work / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(work / "err.txt");
    std::string line, found;
    while (std::getline(in, line))
        if (line.rfind("gunworks: ", 0) == 0) found += line + "\n";
    EXPECT_NE(found.find("no display"), std::string::npos) << found;
    EXPECT_NE(found.find("--headless"), std::string::npos) << found;
    EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 1) << found;
    fs::remove_all(work);
}
