/*
 * Saves a small record through the game file and loads it back, then opens the same file with the
 * records key, which must load nothing, name the file on stderr and leave record and file as they
 * were.
 */
#include <gtest/gtest.h>

#include "game/lifecycle/SaveFiles.h"
#include "tests/engine/storage/TempFolder.h"

namespace gunworks::testing {
namespace {

struct Stock {
    float stone = 0.0f;
};
template <class Ar>
void Serialize(Ar& ar, Stock& s) {
    ar.Field("stone", s.stone);
}

TEST(SaveFiles, BuildKeysAreUsableAndEachFileOpensOnlyWithItsOwnKey) {
    std::string error;
    ASSERT_TRUE(CheckBuildKeys(&error)) << error;
    EXPECT_NE(GameFileKey()->key, RecordFileKey()->key);

    TempFolder temp;
    auto game = GameFile(temp.Path());
    auto records = RecordFile(temp.Path());
    ASSERT_TRUE(game && records);
    EXPECT_EQ(game->File(), temp / "playerInfo.dat");
    EXPECT_EQ(records->File(), temp / "recordInfo.dat");

    ASSERT_TRUE(game->Save(Stock{12.5f}));
    Stock back;
    EXPECT_EQ(game->Load(back), engine::SaveContainer::Source::Main);
    EXPECT_EQ(back.stone, 12.5f);

    // The game file under the records key is a foreign file: nothing is loaded, nothing is lost.
    engine::SaveContainer wrongKey(game->File(), *RecordFileKey(), kRecordFileVersion);
    // -1 is neither the saved 12.5 nor the default 0, so a refused load that still wrote either
    // value would show below.
    Stock other{-1.0f};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(wrongKey.Load(other), engine::SaveContainer::Source::Nothing);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("playerInfo.dat"), std::string::npos);
    EXPECT_EQ(other.stone, -1.0f);
    // Main again shows that the refused load left the file readable under its own key.
    EXPECT_EQ(game->Load(back), engine::SaveContainer::Source::Main);
}

}  // namespace
}  // namespace gunworks::testing
