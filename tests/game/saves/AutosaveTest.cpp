#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <string>

#include "engine/scene/Node.h"
#include "engine/storage/AtomicFile.h"
#include "engine/text/RichText.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Invariants.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/saves/AutosaveHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/engine/storage/SavePressure.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    return engine::ReadWholeFile(p).value_or("<missing>");
}
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Saves the company at `playtime` game seconds with `money`.
void SaveAt(float playtime, float money) {
    JournalHelper::Instance().playtime = playtime;
    PlayerHelper::Instance().SetMoney(money);
    Main::Instance().SaveData();
}

// A folder with a company saved six times: each save keeps the file it replaces as an autosave when
// that file is a minute of game time on from the newest autosave, so the autosaves hold 900, 800 and
// 700 money (the first, 500, dropped as the oldest), and the current file the last save, 1000.
struct SavedFolder {
    TempFolder folder;
    SavedFolder() {
        GameOn game(folder.Path());
        game.Start();
        game.RunSeconds(1.1f);
        Main::Instance().SaveData();  // on the main menu, no game yet: nothing to keep
        EXPECT_EQ(AutosaveHelper::Instance().rotations, 0);
        StartCompany("Acme <Arms>");
        SaveAt(100, 500);
        SaveAt(130, 600);  // keeps 500
        SaveAt(200, 700);  // 600 is within a minute of the last autosave: not kept
        SaveAt(300, 800);  // keeps 700
        SaveAt(400, 900);  // keeps 800
        SaveAt(500, 1000);  // keeps 900, drops 500
        EXPECT_EQ(AutosaveHelper::Instance().rotations, 4);
    }
    fs::path File(const std::string& name) const { return folder / name; }
};

float MoneyIn(const std::string& bytes) {
    auto payload = engine::DecodeSave(*GameFileKey(), kGameFileVersion, bytes);
    PlayerData d;
    if (!payload || !engine::BinaryReader::Read(*payload, d)) return -1.0f;
    return d.ledger.money;
}

TEST(Autosaves, KeepTheLastThreeAndNeverTakeADamagedFile) {
    SavedFolder saved;
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat.auto1"))), 900.0f);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat.auto2"))), 800.0f);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat.auto3"))), 700.0f);
    EXPECT_FALSE(fs::exists(saved.File("playerInfo.dat.auto4")));
    const auto summary =
        AutosaveSummary::FromText(FirstLine(Bytes(saved.File("playerInfo.dat.auto1.txt"))));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->company, "Acme <Arms>");
    EXPECT_EQ(summary->money, 900.0);
    EXPECT_EQ(summary->playtime, 400.0);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat"))), 1000.0f);

    // The current file damaged on the disk after its save: the next save writes a good one, and the
    // damaged one it replaces is not kept.
    GameOn game(saved.folder.Path());
    game.Start();
    game.RunSeconds(1.1f);
    std::vector<std::string> before;
    for (const char* slot : {"playerInfo.dat.auto1", "playerInfo.dat.auto2", "playerInfo.dat.auto3"})
        before.push_back(Bytes(saved.File(slot)));
    std::string bad = Bytes(saved.File("playerInfo.dat"));
    bad[bad.size() / 2] ^= 0x20;
    Put(saved.File("playerInfo.dat"), bad);
    ::testing::internal::CaptureStderr();
    SaveAt(1000, 2000);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not kept as an autosave"), std::string::npos);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat"))), 2000.0f);
    std::vector<std::string> after;
    for (const char* slot : {"playerInfo.dat.auto1", "playerInfo.dat.auto2", "playerInfo.dat.auto3"})
        after.push_back(Bytes(saved.File(slot)));
    EXPECT_EQ(after, before);
}

// Summaries are outside input too: anything but a whole summary reads as none.
TEST(Autosaves, ASummaryThatIsNotOneReadsAsNone) {
    AutosaveSummary s{"Co", 12.5, 61, {2026, 12, 24, 6, 30, 0}, 31};
    EXPECT_EQ(AutosaveSummary::FromText(s.ToText())->company, "Co");
    for (const char* text : {"", "junk", "[]", "{\"company\":1}",
                             R"({"company":"a","money":1,"playtime":-5,"seed":1,"date":[2026,1,1,0,0,0]})",
                             R"({"company":"a","money":1,"playtime":5,"seed":1,"date":[2026,13,1,0,0,0]})",
                             R"({"company":"a","money":1,"playtime":5,"seed":1e20,"date":[2026,1,1,0,0,0]})"})
        EXPECT_FALSE(AutosaveSummary::FromText(text)) << text;
}

// The current file and its backup damaged: the game comes back from the newest good autosave, the
// main menu offers the three, and picking the oldest reloads the game from it.
TEST(Autosaves, ADamagedGameFileFallsBackToTheNewestGoodAutosave) {
    SavedFolder saved;
    Put(saved.File("playerInfo.dat"), "junk");
    Put(saved.File("playerInfo.dat.bak"), "more junk");
    Put(saved.File("playerInfo.dat.auto1"), "gone bad too");
    ::testing::internal::CaptureStderr();
    GameOn game(saved.folder.Path());
    game.Start();
    game.RunSeconds(1.1f);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("loaded from autosave 2"), std::string::npos);
    AutosaveHelper& autosaves = AutosaveHelper::Instance();
    EXPECT_EQ(PlayerHelper::Instance().Money(), 800.0f);
    EXPECT_EQ(PlayerHelper::Instance().nameString, "Acme <Arms>");
    EXPECT_TRUE(RandomGeneration::Instance().buildingMap);
    EXPECT_EQ(autosaves.restoredSlot, 1);
    ASSERT_TRUE(autosaves.panel->ActiveInHierarchy());
    ASSERT_EQ(autosaves.lines.size(), 2u);  // the bad one is not offered
    EXPECT_NE(autosaves.lines[0].find(engine::EscapeRichText("Acme <Arms>")), std::string::npos) << autosaves.lines[0];
    EXPECT_NE(autosaves.lines[0].find("playing now"), std::string::npos);
    EXPECT_EQ(autosaves.lines[1].find("playing now"), std::string::npos);
    EXPECT_FALSE(autosaves.rows[2]->node().ActiveInHierarchy());
    EXPECT_EQ(Bytes(saved.File("playerInfo.dat.damaged")), "junk");

    autosaves.Restore(2);
    game.RunSeconds(1.1f);
    EXPECT_FALSE(autosaves.panel->ActiveInHierarchy());
    EXPECT_FALSE(Main::Instance().loading);
    EXPECT_EQ(PlayerHelper::Instance().Money(), 700.0f);
    EXPECT_EQ(JournalHelper::Instance().playtime, 200.0f);
    EXPECT_EQ(CheckInvariants(), std::vector<std::string>{});
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat"))), 700.0f) << "the restored file is the current one";

    // And the next start-up loads it as an ordinary game, with no panel.
    Main::Instance().SaveData();
    GameOn again(saved.folder.Path());
    again.Start();
    again.RunSeconds(1.1f);
    EXPECT_EQ(PlayerHelper::Instance().Money(), 700.0f);
    EXPECT_FALSE(AutosaveHelper::Instance().panel->ActiveInHierarchy());
}

TEST(Autosaves, StartingFreshOpensTheNewGamePage) {
    SavedFolder saved;
    Put(saved.File("playerInfo.dat"), "junk");
    GameOn game(saved.folder.Path());
    game.Start();
    game.RunSeconds(1.1f);
    // The backup loaded; the autosaves are offered all the same, none marked as in play.
    EXPECT_EQ(PlayerHelper::Instance().Money(), 900.0f);
    AutosaveHelper& autosaves = AutosaveHelper::Instance();
    ASSERT_TRUE(autosaves.panel->ActiveInHierarchy());
    ASSERT_EQ(autosaves.lines.size(), 3u);
    for (const std::string& line : autosaves.lines) EXPECT_EQ(line.find("playing now"), std::string::npos);
    autosaves.StartFresh();
    EXPECT_FALSE(autosaves.panel->ActiveInHierarchy());
    EXPECT_TRUE(ButtonHelper::Instance().newgame_panel->ActiveInHierarchy());
}

// Going back to an autosave after the backup loaded: the game on hand (saved since) is kept as the
// newest autosave before the reset deletes the game file, so nothing the player had is lost.
TEST(Autosaves, GoingBackKeepsTheGameOnHandAsAnAutosave) {
    SavedFolder saved;
    Put(saved.File("playerInfo.dat"), "junk");
    GameOn game(saved.folder.Path());
    game.Start();
    game.RunSeconds(1.1f);
    ASSERT_EQ(PlayerHelper::Instance().Money(), 900.0f);  // from the backup
    SaveAt(600, 1100);
    AutosaveHelper& autosaves = AutosaveHelper::Instance();
    autosaves.Restore(2);
    game.RunSeconds(1.1f);
    EXPECT_EQ(PlayerHelper::Instance().Money(), 700.0f);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat.auto1"))), 1100.0f);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat.auto2"))), 900.0f);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat.auto3"))), 800.0f);
    EXPECT_EQ(MoneyIn(Bytes(saved.File("playerInfo.dat"))), 700.0f);
    EXPECT_EQ(autosaves.restoredSlot, -1) << "700 is the game file now, no longer an autosave";

    // An autosave that is not there, or went bad, restores nothing and leaves the game as it is.
    Put(saved.File("playerInfo.dat.auto2"), "gone bad");
    for (int slot : {1, 5, -1}) {
        autosaves.Restore(slot);
        EXPECT_NE(autosaves.lastProblem.find("cannot be restored"), std::string::npos) << slot;
        EXPECT_EQ(PlayerHelper::Instance().Money(), 700.0f);
    }
}

// No room or no right to write: a save that would keep an autosave, and going back to one, both fail
// with the reason, leave every file of the folder byte for byte as it was and the game on hand as it
// is; with room again, going back works.
class AutosavesUnderPressure : public ::testing::TestWithParam<SavePressure::Kind> {};

TEST_P(AutosavesUnderPressure, NeitherASaveNorGoingBackTouchesAFile) {
    TempFolder temp;
    const fs::path dir = temp / "data";
    fs::create_directory(dir);
    SavePressure pressure(GetParam(), dir);
    if (!pressure.Ready()) GTEST_SKIP() << pressure.WhyNot();
    GameOn game(dir);
    game.Start();
    game.RunSeconds(1.1f);
    StartCompany("Acme");
    for (int i = 1; i <= 4; ++i) SaveAt(100.0f * i, 400.0f + 100.0f * i);  // autosaves 700, 600, 500
    AutosaveHelper& autosaves = AutosaveHelper::Instance();
    ASSERT_EQ(autosaves.rotations, 3);
    const auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = Bytes(e.path());
        return out;
    };
    const auto before = files();

    ::testing::internal::CaptureStderr();
    pressure.Apply();
    SaveAt(500, 900);
    const std::string saveProblem = autosaves.lastProblem;
    autosaves.Restore(2);
    pressure.Lift();
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(saveProblem.find(pressure.Reason()), std::string::npos) << saveProblem;
    EXPECT_NE(autosaves.lastProblem.find("cannot be restored"), std::string::npos) << autosaves.lastProblem;
    EXPECT_EQ(autosaves.rotations, 3);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(PlayerHelper::Instance().Money(), 900.0f);
    EXPECT_TRUE(RandomGeneration::Instance().buildingMap);

    autosaves.Restore(2);
    game.RunSeconds(1.1f);
    EXPECT_EQ(PlayerHelper::Instance().Money(), 500.0f);
    EXPECT_EQ(MoneyIn(Bytes(dir / "playerInfo.dat.auto1")), 800.0f) << "the game on hand, as last saved";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutosavesUnderPressure, ::testing::ValuesIn(kSavePressures),
                         [](const auto& info) { return PressureName(info.param); });

}  // namespace
}  // namespace gunworks::testing
