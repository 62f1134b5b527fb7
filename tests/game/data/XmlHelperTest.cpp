/*
 * Checks that XmlHelper loads the price, research, parts and event tables into containers owned by
 * the caller. Prices are scaled on the way in by the multipliers in NewGameSetting, and the tests
 * that change these first create a HeadlessGame. Loaders write as they read, so what a container
 * held before the call, or received before a fault, matters to the caller. The fixture folder put
 * in `assetDir` decides which variant of a table is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "game/data/XmlHelper.h"
#include "game/newgame/NewGameSetting.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks {
namespace {

// One subfolder per situation, each with its own copy of the tables it needs.
const std::filesystem::path kFixtures = GUNWORKS_TEST_DIR "/game/data/fixtures";

// 5 x 1.5 = 7.5 goes up to 8 but 3 x 1.5 = 4.5 goes down to 4, and 1 x 0.5 = 0.5 becomes 0.
// Rounding halves up would give 5 and 1. The last row, about 85.7, is no tie and simply goes to
// the nearest number, 86.
TEST(XmlHelperTest, PriceScalingRoundsHalvesToEven) {
    struct Case {
        int32_t value;
        float multiplier;
        int32_t scaled;
    } cases[] = {{5, 1.5f, 8}, {3, 1.5f, 4}, {7, 1.0f, 7},
                 {1, 0.5f, 0}, {3, 0.5f, 2}, {100, 0.857142866f, 86}};
    for (const Case& c : cases) EXPECT_EQ(XmlHelper::ScalePrice(c.value, c.multiplier), c.scaled) << c.value;
}

// The multipliers are the running game's.
TEST(XmlHelperTest, BuildingPricesUnderTheDifficulty) {
    // Declared before the setting is fetched and alive until the test ends; constructing it is
    // enough here, with no Boot.
    testing::HeadlessGame game;
    NewGameSetting& setting = NewGameSetting::Instance();
    setting.difficulty_BuildingPrice = 1.5f;
    XmlHelper xml;
    xml.assetDir = kFixtures / "ok";
    XmlHelper::BuildingPrices prices{};
    xml.LoadXml_BuildingPrice(prices);
    // The unscaled row is 5, 3, 0, 1, 2, 7, 100, as the load at 1.0 further down shows. Here 7 x
    // 1.5 = 10.5 goes to the even 10.
    EXPECT_EQ(prices[0], (std::array<int32_t, 7>{8, 4, 0, 2, 3, 10, 150}));
    EXPECT_EQ(prices[1], (std::array<int32_t, 7>{4, 8, 2, 0, 0, 0, 375}));
    EXPECT_EQ(prices[7][6], 14);  // 13.5 -> 14

    // Loads into the same array again: prices are worked out from the file each time, so changing
    // the difficulty does not compound the factors.
    setting.difficulty_BuildingPrice = 1.0f;
    xml.LoadXml_BuildingPrice(prices);
    EXPECT_EQ(prices[0], (std::array<int32_t, 7>{5, 3, 0, 1, 2, 7, 100}));

    // Seven rows leave the eighth building at the owner's zeros.
    xml.assetDir = kFixtures / "short";
    // A new array, because a short table does not touch the rows it lacks and `prices` would still
    // show the old eighth building.
    XmlHelper::BuildingPrices fresh{};
    xml.LoadXml_BuildingPrice(fresh);
    EXPECT_EQ(fresh[6][0], 1);
    EXPECT_EQ(fresh[7], (std::array<int32_t, 7>{}));
}

TEST(XmlHelperTest, ResearchPartsAndEvents) {
    testing::HeadlessGame game;
    // Research has a multiplier of its own, apart from the one for buildings; one load fills both
    // research arrays.
    NewGameSetting::Instance().difficulty_ResearchPrice = 1.5f;
    XmlHelper xml;
    xml.assetDir = kFixtures / "ok";
    XmlHelper::ResearchPrices research{};
    XmlHelper::GunResearchPrices gun{};
    xml.LoadXml_ResearchPrice(research, gun);
    EXPECT_EQ(research[0], 8);
    EXPECT_EQ(research[1], 30);
    EXPECT_EQ(research[2], 2);  // 1.5 -> 2
    EXPECT_EQ(research[3], 0);
    EXPECT_EQ(gun[0], 15);
    EXPECT_EQ(gun[1], 4);

    XmlHelper::PartsValues values{};
    XmlHelper::PartsRequired required{};
    xml.LoadXml_GunPartsInfoNew(values, required);
    EXPECT_EQ(values[0], (std::array<float, 12>{1.5f, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12.25f}));
    // Negative values are legal in the parts table and arrive unchanged.
    EXPECT_EQ(values[1][0], -1.0f);
    EXPECT_EQ(required[0], (std::array<int32_t, 2>{3, 2}));

    // The caller sizes the outer lists, one per event. Each event's first effect goes to `one` and
    // its second to `two`.
    XmlHelper::EventEffects one(20), two(20);
    two[0] = {9.0f};  // appended to, not replaced
    xml.LoadXml_EventEffect(one, two);
    EXPECT_EQ(one[0], (std::vector<float>{1.0f, -0.5f, 300.0f}));
    // An event without values leaves its list empty, and the events after it keep their index.
    EXPECT_TRUE(one[1].empty());
    EXPECT_EQ(one[2], (std::vector<float>{2.0f}));
    EXPECT_EQ(two[0], (std::vector<float>{9.0f, 4.0f, 5.0f}));
}

TEST(XmlHelperTest, MalformedTablesNameFileLineAndPath) {
    // `mentions` lists pieces the message must contain: file and line, the path to the node, and
    // the cause. Positions in a path count from 0, so r[10] is the eleventh row.
    struct Case {
        const char* dir;
        const char* table;
        std::vector<std::string> mentions;
    } cases[] = {
        {"bad_comment",
         "BuildingPrice",
         {"bad_comment/BuildingPrice.xml:4:", "/BuildingPrice/Normal[0]/#comment[1]", "element"}},
        // An instruction the parser would drop unasked is still not a row.
        {"bad_pi",
         "BuildingPrice",
         {"bad_pi/BuildingPrice.xml:5:", "/BuildingPrice/Normal[0]/#pi[1]", "element"}},
        {"bad_value",
         "BuildingPrice",
         {"BuildingPrice.xml:4:", "/BuildingPrice/Normal[0]/b[1]", "\"coal\"", "\"x\""}},
        {"too_many", "Research", {"Research.xml:3:", "/Research/Gun[1]/r[10]", "more rows"}},
        {"missing", "BuildingPrice", {"missing/BuildingPrice.xml", "cannot open"}},
    };
    for (const Case& c : cases) {
        XmlHelper xml;
        xml.assetDir = kFixtures / c.dir;
        try {
            if (std::string(c.table) == "Research") {
                XmlHelper::ResearchPrices r{};
                XmlHelper::GunResearchPrices g{};
                xml.LoadXml_ResearchPrice(r, g);
            } else {
                XmlHelper::BuildingPrices p{};
                xml.LoadXml_BuildingPrice(p);
            }
            ADD_FAILURE() << c.dir << ": no error";
        } catch (const std::runtime_error& e) {
            // Pieces are searched for instead of comparing the whole message, as the full path of
            // the fixtures differs between machines.
            for (const std::string& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what() << " lacks " << m;
        }
    }
    // Rows before the fault stay stored.
    XmlHelper xml;
    // The fault is the coal value of the second row, yet that row's first value is stored too.
    // Nothing is rolled back, so after an error the array holds a mix of new and old values.
    xml.assetDir = kFixtures / "bad_value";
    XmlHelper::BuildingPrices p{};
    EXPECT_THROW(xml.LoadXml_BuildingPrice(p), std::runtime_error);
    EXPECT_EQ(p[0][6], 1);
    EXPECT_EQ(p[1][0], 1);
}

// The tables that ship with the game load whole and fill every row.
TEST(XmlHelperTest, ShippedTablesLoad) {
    // Keeps the default asset folder, so this reads the real tables, or skips where they are
    // absent.
    XmlHelper xml;
    if (!std::filesystem::exists(xml.assetDir / "BuildingPrice.xml")) GTEST_SKIP() << "no data tables yet";
    XmlHelper::BuildingPrices prices{};
    xml.LoadXml_BuildingPrice(prices);
    XmlHelper::ResearchPrices research{};
    XmlHelper::GunResearchPrices gun{};
    xml.LoadXml_ResearchPrice(research, gun);
    XmlHelper::PartsValues values{};
    XmlHelper::PartsRequired required{};
    xml.LoadXml_GunPartsInfoNew(values, required);
    XmlHelper::EventEffects one(20), two(20);
    xml.LoadXml_EventEffect(one, two);
    // The array starts at zeros, so a positive price everywhere proves that no row is missing. For
    // events only the first effect is required; the second lists are not checked.
    for (int32_t p : research) EXPECT_GT(p, 0);
    for (const auto& list : one) EXPECT_FALSE(list.empty());
}

}  // namespace
}  // namespace gunworks
