#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/Targets.h"

// Every input kept under tests/fuzz/TARGET/ replays through its fuzz target in the normal test run:
// the inputs fuzzing found to crash, hang or break a reader's promise before the reader was mended,
// and those found by hand before the fuzzing. One case per target.

namespace fs = std::filesystem;

namespace {

const fs::path kKept = GUNWORKS_TEST_DIR "/fuzz";
const fs::path kCorpora = GUNWORKS_TEST_DIR "/../fuzz/corpus";

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, KeptInputsPassTheirTarget) {
    const gunworks::fuzz::Target* target = gunworks::fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    for (const fs::path& file : FilesIn(kKept / GetParam())) {
        // Printed first: an input that crashes ends the run before any report.
        std::cout << "replaying " << file.filename().string() << std::endl;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const auto& t : gunworks::fuzz::Targets()) names.push_back(t.name);
                             return names;
                         }()),
                         [](const auto& info) { return info.param; });

// The build makes one fuzz program per corpus folder: each target has its corpus, each corpus a
// target, and every folder of kept inputs belongs to a target.
TEST(FuzzTargets, EachTargetHasACorpusAndEachCorpusATarget) {
    std::set<std::string> targets, corpora;
    for (const auto& t : gunworks::fuzz::Targets()) targets.insert(t.name);
    for (const auto& e : fs::directory_iterator(kCorpora))
        if (e.is_directory()) corpora.insert(e.path().filename().string());
    EXPECT_EQ(targets, corpora);
    for (const auto& e : fs::directory_iterator(kKept)) {
        if (!e.is_directory()) continue;
        EXPECT_TRUE(targets.count(e.path().filename().string())) << e.path();
    }
}

}  // namespace
