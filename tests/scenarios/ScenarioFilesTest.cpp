#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Plays every script of tests/scenarios with the real program, one case per file:
//   NAME.scn       must reach its end: exit 0 and "N passed, 0 failed" with N > 0;
//   NAME.scn.fail  fails on purpose; its first line "# fails: LINE: expected ... found ..." is the
//                  report the run must print (after "FILE:"), with exit 1.
// A line "# flags: ..." among the opening comments adds program flags (e.g. --demo for the engine's
// demo screen). A line "# then: NAME.scn.then" names a second script, played after the first passes
// by a second run of the program on the same data folder (quitting and starting again). A line
// "# damage: NAME ..." overwrites those files of the data folder with junk before the second run, as
// a phone's storage might.

namespace fs = std::filesystem;

namespace {

const fs::path kScenarios = fs::path(GUNWORKS_TEST_DIR) / "scenarios";

std::vector<std::string> ScenarioFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(kScenarios)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".scn") || name.ends_with(".scn.fail")) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Quote(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

// The words after `key` (such as "# flags:") in the script's opening comment lines.
std::string Header(const std::string& source, const std::string& key) {
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line) && line.rfind("#", 0) == 0)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return {};
}
std::string ExtraFlags(const std::string& source) {
    return Header(source, "# flags:");
}
std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Runs the program in a fresh folder (its data folder and the working folder for screenshots).
ProgramRun Play(const fs::path& script, const fs::path& work) {
    const fs::path data = work / "data";
    const std::string command = "cd " + Quote(work) + " && " + Quote(GUNWORKS_BINARY) + " " +
                                ExtraFlags(ReadFile(script)) + " --headless --seed 12345 --data-dir " +
                                Quote(data) + " --script " + Quote(script) + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ProgramRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(work / "out.txt");
    r.err = ReadFile(work / "err.txt");
    return r;
}

class ScenarioFile : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() /
                ("gunworks_scenario_" + std::to_string(::getpid()) + "_" + GetParam());
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }
    fs::path work_;
};

TEST_P(ScenarioFile, Plays) {
    const fs::path script = kScenarios / GetParam();
    const ProgramRun r = Play(script, work_);
    const bool failsOnPurpose = GetParam().ends_with(".fail");
    if (!failsOnPurpose) {
        auto expectPassed = [](const ProgramRun& run) {
            ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"((^|\n)(\d+) passed, 0 failed\n$)")))
                << run.out;
            EXPECT_GT(std::stoi(m[2].str()), 0);
        };
        expectPassed(r);
        if (::testing::Test::HasFatalFailure()) return;
        if (const std::string then = Trimmed(Header(ReadFile(script), "# then:")); !then.empty()) {
            SCOPED_TRACE("second run: " + then);
            ASSERT_TRUE(fs::exists(kScenarios / then)) << then;
            std::istringstream damaged(Header(ReadFile(script), "# damage:"));
            for (std::string name; damaged >> name;) {
                ASSERT_TRUE(fs::exists(work_ / "data" / name)) << name;
                std::ofstream(work_ / "data" / name, std::ios::binary | std::ios::trunc) << "not a save";
            }
            expectPassed(Play(kScenarios / then, work_));
        }
        if (GetParam() == "app_events.scn") {
            EXPECT_TRUE(fs::exists(work_ / "data" / "demo.json"));
            EXPECT_GT(fs::file_size(work_ / "screen.png"), 1000u);
        }
        return;
    }
    const std::string source = ReadFile(script);
    const std::string header = "# fails: ";
    ASSERT_EQ(source.rfind(header, 0), 0u)
        << "a .fail script starts with '" << header << "LINE: expected ...'";
    const std::string report = source.substr(header.size(), source.find('\n') - header.size());
    EXPECT_EQ(r.exitCode, 1) << r.err << r.out;
    EXPECT_EQ(r.err, script.string() + ":" + report + "\n");
    EXPECT_NE(r.out.find(" passed, 1 failed\n"), std::string::npos) << r.out;
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioFile, ::testing::ValuesIn(ScenarioFiles()), CaseName);

}  // namespace
