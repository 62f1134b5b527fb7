#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/Archive.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveSections.h"
#include "tests/game/HeadlessGame.h"

// Every folder of tests/saves holds the two files as a released build wrote them, with their dumps
// (NAME.json, from `gunworks --dump-save`) made at the time. Each must load into today's game with
// no fall-back and give back every field it had; a field added since loads as its default and is
// not in the old dump. A change that stops an old save from loading fails here.

namespace gunworks::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSaves = fs::path(GUNWORKS_TEST_DIR) / "saves";

std::vector<std::string> SaveFolders() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kSaves))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::ordered_json Saved(const fs::path& dump) {
    std::ifstream in(dump);
    return nlohmann::ordered_json::parse(in).at("record");
}

template <class Record>
nlohmann::ordered_json Now() {
    Record r;
    SaveSections::Capture(r);
    return engine::PayloadToJson(engine::BinaryWriter::Write(r));
}

void ExpectEveryFieldOf(const nlohmann::ordered_json& saved, const nlohmann::ordered_json& now) {
    for (const auto& [name, value] : saved.items()) {
        ASSERT_TRUE(now.contains(name)) << name << " is no longer saved";
        EXPECT_EQ(now[name], value) << name;
    }
}

class SavesFolder : public ::testing::TestWithParam<std::string> {};

TEST_P(SavesFolder, LoadsWithEveryField) {
    TempFolder data;
    for (const char* file : {"playerInfo.dat", "recordInfo.dat"})
        fs::copy_file(kSaves / GetParam() / file, data / file);
    GameOn game(data.Path());
    game.Start();
    for (int i = 0; i < 70; ++i) game.RunFrame();  // past the loading screen
    ASSERT_FALSE(Main::Instance().loading);
    EXPECT_TRUE(Main::Instance().saveProblems.empty()) << Main::Instance().saveProblems.front();
    ExpectEveryFieldOf(Saved(kSaves / GetParam() / "playerInfo.json"), Now<PlayerData>());
    ExpectEveryFieldOf(Saved(kSaves / GetParam() / "recordInfo.json"), Now<RecordData>());
}

INSTANTIATE_TEST_SUITE_P(Saves, SavesFolder, ::testing::ValuesIn(SaveFolders()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace gunworks::testing
