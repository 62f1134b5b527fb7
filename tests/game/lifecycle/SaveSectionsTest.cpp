#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/widgets/Widgets.h"
#include "game/events/EventManager.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

using Row = SaveSection<PlayerData>;

// Some rows of the table written on their own, as a save from a build with only those sections.
struct SomeRows {
    std::vector<const Row*> rows;
    PlayerData* data;
};
void Serialize(engine::BinaryWriter& ar, SomeRows& r) {
    for (const Row* row : r.rows) row->write(ar, *r.data);
}

std::string WriteRows(std::vector<const Row*> rows, PlayerData data) {
    return engine::BinaryWriter::Write(SomeRows{std::move(rows), &data});
}
std::string WriteRow(const Row& row, const PlayerData& data) {
    return WriteRows({&row}, data);
}

// A game past its loading screen, with a new company on a 50 x 50 map.
void StartCompany(HeadlessGame& game, const std::string& name, const std::string& seed) {
    game.Boot();
    game.RunSeconds(1.1f);
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    page.corporationName_Input->Set(name);
    page.seed_input->Set(seed);
    page.mapsize_slider->Set(1);
    page.GameStartPopUp();
}

PlayerData CaptureAll() {
    PlayerData d;
    SaveSections::Capture(d);
    return d;
}

std::string Dump(const PlayerData& d) {
    return engine::PayloadToJson(engine::BinaryWriter::Write(d)).dump();
}

// Capture from a started game, through the game file, restore into a fresh game: every field the
// managers keep comes back as it was, including negative money, a name in Hangul and a building
// standing on the map.
TEST(SaveSections, RoundTripThroughTheGameFileRestoresTheManagers) {
    TempFolder folder;
    PlayerData saved;
    {
        HeadlessGame first;
        StartCompany(first, "한국 Arms", "-77");
        ASSERT_TRUE(RandomGeneration::Instance().buildingMap);
        PlayerHelper& ledger = PlayerHelper::Instance();
        ledger.SetStone(1.25f);
        ledger.SetCoal(2.5f);
        ledger.SetCopper(3.75f);
        ledger.SetIron(0.1f);
        ledger.SetFood(1e7f);
        ledger.SetResearch(0.15f);
        ledger.totalMoney = 98765.5f;
        ledger.SetMoney(-250.5f);
        ledger.PlayerNum = 3;
        RandomGeneration::Instance().buildingMap->At(2, 7) = 4;
        NewGameSetting& setting = NewGameSetting::Instance();
        setting.difficulty_BuildingPrice = 0.5f;
        setting.difficulty_ResearchPrice = 3.0f;
        setting.difficulty_GunPartsPrice = 1.857f;
        setting.difficulty_RivalPower = 2.429f;
        setting.totalDifficulty = 137.5f;
        EventManager::Instance().eventBuffs[1] = {0.25f, 42.5f};
        PolicyManager::Instance().policyNumbers = {3, 0, 8, 0};
        JournalHelper& journal = JournalHelper::Instance();
        journal.currentObjective = {123.25f, 16000};
        journal.objective_time_stack = 2;
        journal.gameOver = true;
        journal.tutorialHide = true;
        ASSERT_EQ(ResearchHelper::Instance().researchCompleted.size(), 36u);
        ResearchHelper::Instance().researchCompleted[4] = true;

        SaveSections::Capture(saved);
        EXPECT_EQ(saved.ledger.nameString, "한국 Arms");
        EXPECT_EQ(saved.map.seed, -77);
        EXPECT_EQ(saved.map.width, 50);
        auto file = GameFile(folder.Path());
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Save(saved));
    }

    HeadlessGame second;
    second.Boot();  // restoring is a start-up step: the loading screen is up
    ASSERT_FALSE(RandomGeneration::Instance().buildingMap);
    PlayerData loaded;
    ASSERT_EQ(GameFile(folder.Path())->Load(loaded), engine::SaveContainer::Source::Main);
    SaveSections::Restore(loaded);

    const PlayerData restored = CaptureAll();
    EXPECT_TRUE(restored == saved) << "restored " << Dump(restored) << "\nsaved    " << Dump(saved);
    EXPECT_EQ(PlayerHelper::Instance().Money(), -250.5f);
    EXPECT_EQ(PlayerHelper::Instance().Food(), 1e7f);
    EXPECT_EQ(RandomGeneration::Instance().buildingMap->At(2, 7), 4);
    EXPECT_EQ(NewGameSetting::Instance().difficulty_GunPartsPrice, 1.857f);
    EXPECT_EQ(EventManager::Instance().eventBuffs[1].time, 42.5f);
    EXPECT_TRUE(PolicyManager::Instance().ContainPolicy(8));
    EXPECT_TRUE(ResearchHelper::Instance().researchCompleted[4]);
    EXPECT_EQ(JournalHelper::Instance().currentObjective, Objective(123.25f, 16000));
    EXPECT_TRUE(JournalHelper::Instance().gameOver);
}

// The file is one flat record under the game's own field names: no field is written by two
// sections, and the dump lists every section's fields side by side.
TEST(SaveSections, EveryFieldIsWrittenOnceUnderItsOwnName) {
    const PlayerData data;
    std::map<std::string, std::string> owner;  // field -> section
    std::vector<std::string> inTableOrder;
    for (const Row& row : SaveSections::Player()) {
        SCOPED_TRACE(row.name);
        const auto fields = engine::PayloadToJson(WriteRow(row, data));
        EXPECT_FALSE(fields.empty());
        for (const auto& [name, value] : fields.items()) {
            auto [at, fresh] = owner.emplace(name, row.name);
            EXPECT_TRUE(fresh) << name << " is written by " << at->second << " and " << row.name;
            inTableOrder.push_back(name);
        }
    }
    const auto record = engine::PayloadToJson(engine::BinaryWriter::Write(data));
    std::vector<std::string> names;
    for (const auto& [name, value] : record.items()) names.push_back(name);
    EXPECT_EQ(names, inTableOrder);
    for (const char* field : {"stone", "money", "nameString", "seed", "buildingMap", "totalDifficulty"})
        EXPECT_TRUE(record.contains(field)) << field;
}

// A save from a build that did not have a section yet (or no longer has it): the other sections
// load as saved, the missing one as a new record has it.
TEST(SaveSections, APayloadWithoutASectionLoadsItWithDefaults) {
    PlayerData saved;
    saved.ledger = {1, 2, 3, 4, 5, 6, 700, -8, 2, "Acme"};
    saved.map = {99, engine::Grid<int32_t>(25, 25, -1), 25, 25};
    saved.newGame = {0.5f, 2.0f, 3.0f, 1.5f, 180.0f};
    const PlayerData fresh;
    const auto rows = SaveSections::Player();
    for (const Row& missing : rows) {
        SCOPED_TRACE(missing.name);
        std::vector<const Row*> others;
        for (const Row& row : rows)
            if (&row != &missing) others.push_back(&row);
        PlayerData loaded;
        std::string error;
        ASSERT_TRUE(engine::BinaryReader::Read(WriteRows(others, saved), loaded, &error)) << error;
        for (const Row& row : rows)
            EXPECT_EQ(WriteRow(row, loaded), WriteRow(row, &row == &missing ? fresh : saved)) << row.name;
    }

    // With no section at all, a started game restores to no game in progress at normal difficulty.
    HeadlessGame game;
    StartCompany(game, "Acme", "5");
    PlayerData empty;
    ASSERT_TRUE(engine::BinaryReader::Read(WriteRows({}, PlayerData{}), empty));
    SaveSections::Restore(empty);
    EXPECT_FALSE(RandomGeneration::Instance().buildingMap);
    EXPECT_EQ(PlayerHelper::Instance().Money(), 0.0f);
    EXPECT_EQ(PlayerHelper::Instance().nameString, "");
    EXPECT_EQ(NewGameSetting::Instance().difficulty_BuildingPrice, 1.0f);
    EXPECT_EQ(NewGameSetting::Instance().difficulty_RivalPower, 1.0f);
    EXPECT_EQ(NewGameSetting::Instance().totalDifficulty, 100.0f);
}

// A saved size larger than any map the game makes would grow a map of that size; the map starts
// over at the small size instead, keeping a building map that fits it.
TEST(SaveSections, AMapSizeTheGameNeverMakesFallsBackToTheSmallMap) {
    HeadlessGame game;
    game.Boot();
    struct Case {
        int32_t width, height;
    };
    for (const Case& c : {Case{76, 76}, Case{1 << 20, 1 << 20}, Case{INT32_MAX, 25}, Case{25, INT32_MAX}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PlayerData data;
        data.map = {7, engine::Grid<int32_t>(25, 25, -1), c.width, c.height};
        data.map.buildingMap->At(3, 3) = RandomGeneration::centerBuildNum;
        SaveSections::Restore(data);
        RandomGeneration& map = RandomGeneration::Instance();
        map.Map_Init();
        EXPECT_EQ(map.width, RandomGeneration::smallSize);
        EXPECT_EQ(map.height, RandomGeneration::smallSize);
        ASSERT_TRUE(map.buildingMap);
        EXPECT_EQ(map.buildingMap->At(3, 3), RandomGeneration::centerBuildNum);
    }
}

}  // namespace
}  // namespace gunworks::testing
