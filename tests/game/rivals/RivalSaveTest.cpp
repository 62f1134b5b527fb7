#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/storage/Archive.h"
#include "game/ledger/PlayerHelper.h"
#include "game/rivals/RivalHelper.h"
#include "game/rivals/RivalSave.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class RivalSaveTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
};

// Every field of every rival goes through the save record and back; at the end of loading the
// records are kept and only the list and the work fields are made again.
TEST_F(RivalSaveTest, TheRivalsComeBackWhole) {
    RivalHelper& rivals = RivalHelper::Instance();
    Rival& r = *rivals.rivals[1];
    r.Tech = 37;
    r.Money = 123456;
    r.BuildMaterials = 2.75f;
    r.OwnedBuilding = {9, 4, 6};
    r.OwnedResource = {12.5f, 0.25f, 3.0f};
    std::vector<Rival> before;
    for (const RivalPtr& p : rivals.rivals) before.push_back(*p);

    RivalSave saved;
    Capture(saved);
    RivalSave loaded;
    ASSERT_TRUE(engine::BinaryReader::Read(engine::BinaryWriter::Write(saved), loaded));
    EXPECT_TRUE(loaded == saved);

    rivals.RivalReset();
    Restore(loaded);
    rivals.CreateRiveal();
    ASSERT_EQ(rivals.NumberOfRiveals, 3);
    ASSERT_EQ(rivals.rivals.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(*rivals.rivals[i], before[i]) << i;
    EXPECT_EQ(rivals.goods_exist, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_GT(rivals.ai_researchPrice, 0);
    EXPECT_NE(rivals.rivalRows[1].content_text->Text().find("123456"), std::string::npos);
}

// A damaged share never gives a rival the game could not have: figures out of range are brought
// into it, records without a logo of their own are dropped, and the count is the length of the list.
TEST_F(RivalSaveTest, DamagedRecordsAreBroughtIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int32_t player = PlayerHelper::Instance().PlayerNum;
    const int32_t other = player == 3 ? 4 : 3;
    RivalSave s;
    s.NumberOfRivals = 99;
    s.rivals.push_back({200, -5, other, nan, -4.0f, {-1, 3}, {INFINITY, -2.0f, 5.0f, 7.0f}, 7});
    s.rivals.push_back({10, 0, other, 1.0f, 0.0f, {2, 1, 2}, {0, 0, 0}, 0});   // its logo again
    s.rivals.push_back({10, 0, player, 1.0f, 0.0f, {2, 1, 2}, {0, 0, 0}, 0});  // the player's logo
    s.rivals.push_back({10, 0, 16, 1.0f, 0.0f, {2, 1, 2}, {0, 0, 0}, 0});      // no such logo
    s.rivals.push_back({-3, 0, other == 3 ? 5 : 6, 1.1f, 0.5f, {}, {}, 1});
    Restore(s);
    RivalHelper& rivals = RivalHelper::Instance();
    ASSERT_EQ(rivals.rivals.size(), 2u);
    EXPECT_EQ(rivals.NumberOfRiveals, 2);
    const Rival& a = *rivals.rivals[0];
    EXPECT_EQ(a.Tech, 80);
    EXPECT_EQ(a.Money, -5);
    EXPECT_EQ(a.Potential, 1.0f);
    EXPECT_EQ(a.BuildMaterials, 0.0f);
    EXPECT_EQ(a.OwnedBuilding, (std::array<int32_t, 3>{0, 3, 2}));
    EXPECT_EQ(a.OwnedResource, (std::array<float, 3>{0.0f, 0.0f, 5.0f}));
    EXPECT_EQ(a.rivalType, 0);
    const Rival& b = *rivals.rivals[1];
    EXPECT_EQ(b.Tech, 0);
    EXPECT_EQ(b.OwnedBuilding, (std::array<int32_t, 3>{2, 1, 2}));
    EXPECT_EQ(b.rivalType, 1);
    // Fewer records than the count: the list is not rewritten from them, and the game goes on.
    rivals.CreateRiveal();
    rivals.RivalTextRefresh();
    RunSeconds(3.0f);
}

}  // namespace
}  // namespace gunworks::testing
