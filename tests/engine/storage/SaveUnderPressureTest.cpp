#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SavePressure.h"
#include "TempFolder.h"
#include "engine/storage/SaveFile.h"

// A save written where there is no room or no right to write: the write fails with its reason, and
// the previous save and its backup stay as they were, with no temporary file left beside them. (That
// the game then tells the player, once, is tested with the game's saves.)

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

class SaveUnderPressure : public ::testing::TestWithParam<SavePressure::Kind> {};

TEST_P(SaveUnderPressure, AFailedWriteLeavesThePreviousSaveWhole) {
    TempFolder temp;
    const fs::path dir = temp / "saves";
    fs::create_directory(dir);
    SavePressure pressure(GetParam(), dir);
    if (!pressure.Ready()) GTEST_SKIP() << pressure.WhyNot();
    Saves s(dir);
    pressure.Apply();
    std::string why;
    const bool saved = s.save.Save(s.large, &why);
    pressure.Lift();
    EXPECT_FALSE(saved);
    EXPECT_NE(why.find(pressure.Reason()), std::string::npos) << why;
    s.ExpectUntouched();
    // Once there is room again, the same save goes through.
    EXPECT_TRUE(s.save.Save(s.large));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveUnderPressure, ::testing::ValuesIn(kSavePressures),
                         [](const auto& info) { return PressureName(info.param); });

}  // namespace
