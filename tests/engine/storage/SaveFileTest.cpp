#include <gtest/gtest.h>

#include <sstream>

#include "TempFolder.h"
#include "engine/storage/SaveFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Takes two digits at a time, so 0F becomes one byte of 15; an odd digit at the end is ignored.
// Comparing i + 1 with the size also keeps an empty text from underflowing.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

struct Ledger {
    float money = 1000;
    std::vector<int32_t> history;
    bool operator==(const Ledger&) const = default;
};
template <class Ar>
void Serialize(Ar& ar, Ledger& l) {
    ar.Field("money", l.money);
    ar.Field("history", l.history);
}

// The engine knows no file's key; two keys of the tests' own stand for the game's two files.
const SaveKey kGameKey = *SaveKey::FromBase64("dGVzdGdhbTE=", "dGVzdGl2MDE=");
const SaveKey kRecordKey = *SaveKey::FromBase64("dGVzdHJlYzE=", "dGVzdGl2MDI=");

class SaveFileTest : public testing::Test {
  protected:
    // Order matters for these members: file is built from temp, and save from file and game, so
    // each has to be declared after what it uses.
    SaveKey game = kGameKey;
    SaveKey record = kRecordKey;
    TempFolder temp;
    fs::path file = temp / "playerInfo.dat";
    SaveContainer save{file, game, 1};

    // Reads back through the container, with the stderr log line it printed.
    std::pair<SaveContainer::Source, Ledger> Load(std::string* log = nullptr) {
        // Neither the default of 1000 nor an amount that a test saves, so a record left alone can
        // be told from one that was loaded.
        Ledger l{-1, {}};
        testing::internal::CaptureStderr();
        auto source = save.Load(l);
        std::string printed = testing::internal::GetCapturedStderr();
        if (log) *log = printed;
        return {source, l};
    }
};

}  // namespace

TEST(Des, PublishedKnownAnswer) {
    SaveKey k;
    std::string key = FromHex("133457799BBCDFF1");
    std::copy(key.begin(), key.end(), k.key.begin());  // zero IV: one CBC block is plain DES
    // Eight bytes in give eight bytes out, so the cipher functions add no padding; that is part of
    // the container format.
    std::string cipher = DesCbcEncrypt(k, FromHex("0123456789ABCDEF"));
    EXPECT_EQ(cipher, FromHex("85E813540F0AB405"));
    EXPECT_EQ(DesCbcDecrypt(k, cipher), FromHex("0123456789ABCDEF"));
}

TEST(SaveKeyTest, BadTextAndWeakKeysAreRefused) {
    std::string error;
    struct Case {
        const char* key;
        const char* iv;
        const char* why;
    };
    const Case cases[] = {
        {"R3VuV29y", "SVZfcGxheTI=", "not Base64 text of 8 bytes"},      // 6 bytes
        {"R3VuV29yazIx", "SVZfcGxheTI=", "not Base64 text of 8 bytes"},  // 9 bytes
        {"R3VuV29yazI=", "!!!!!!!!!!!=", "IV is not Base64"},
        {"", "SVZfcGxheTI=", "not Base64 text of 8 bytes"},
        {"AQEBAQEBAQE=", "SVZfcGxheTI=", "weak DES key"},  // 0101010101010101
        {"/v7+/v7+/v4=", "SVZfcGxheTI=", "weak DES key"},  // FEFEFEFEFEFEFEFE
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(SaveKey::FromBase64(c.key, c.iv, &error)) << c.key;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.key << ": " << error;
    }
}

TEST_F(SaveFileTest, ContainerLayoutAndRoundTrip) {
    std::string encoded = EncodeSave(game, 1, "abc");
    // magic 4 + version 4 + length 4 + payload 3 + digest 32 = 47, padded to 48
    EXPECT_EQ(encoded.size(), 48u);
    EXPECT_EQ(DesCbcDecrypt(game, encoded).substr(0, 4), "GWSV");
    EXPECT_EQ(DecodeSave(game, 1, encoded), "abc");
    EXPECT_EQ(EncodeSave(game, 1, "").size() % 8, 0u);  // a full pad block when already aligned
    // 12 bytes of header, 4 of payload and 32 of digest make 48, already a multiple of 8, so this
    // length takes the full extra block.
    EXPECT_EQ(DecodeSave(game, 1, EncodeSave(game, 1, std::string(4, 'x'))), std::string(4, 'x'));

    Ledger l{-250.5f, {3, -1, 0}};
    ASSERT_TRUE(save.Save(l));
    auto [source, loaded] = Load();
    EXPECT_EQ(source, SaveContainer::Source::Main);
    EXPECT_EQ(loaded, l);
}

TEST_F(SaveFileTest, VersionsOutsideTheKnownRangeAreRefused) {
    std::string why;
    uint32_t version = 0;
    // A file of version 2 opens for a reader at 3 and reports its own version; 4 is above the
    // range and 0 below it.
    EXPECT_EQ(DecodeSave(game, 3, EncodeSave(game, 2, "p"), &why, &version), "p");
    EXPECT_EQ(version, 2u);
    EXPECT_FALSE(DecodeSave(game, 3, EncodeSave(game, 4, "p"), &why, &version));
    EXPECT_NE(why.find("unknown format version 4"), std::string::npos) << why;
    EXPECT_FALSE(DecodeSave(game, 3, EncodeSave(game, 0, "p"), &why));
}

// Every kind of damage to the main file: with a good backup the backup loads, without one nothing does.
TEST_F(SaveFileTest, DamagedMainFallsBackToBackupThenToNothing) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& good)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"bit flip in the payload",
         [](std::string s) {
             // In CBC a changed cipher byte scrambles its own 8-byte block and flips the same bit
             // in the next, so the damage reaches beyond one byte.
             s[s.size() / 2] ^= 0x10;
             return s;
         },
         ""},
        {"bit flip in the last block",
         [](std::string s) {
             // The last block holds the padding, so scrambling it is reported as bad padding
             // rather than as a wrong digest.
             s.back() ^= 0x01;
             return s;
         },
         "bad padding"},
        {"cut to whole blocks", [](std::string s) { return s.substr(0, s.size() - 16); }, ""},
        {"cut mid-block", [](const std::string& s) { return s.substr(0, s.size() - 3); },
         "whole number of blocks"},
        {"records key on the game file",
         [this](const std::string&) { return EncodeSave(record, 1, BinaryWriter::Write(Ledger{})); }, ""},
        {"garbage", [](const std::string& s) { return std::string(s.size(), '\x5a'); }, ""},
        {"empty file", [](const std::string&) { return std::string(); }, "empty file"},
        {"payload is not a ledger",
         [this](const std::string&) { return EncodeSave(game, 1, "not a record"); }, "runs past"},
        {"newer format",
         [this](const std::string&) { return EncodeSave(game, 9, BinaryWriter::Write(Ledger{})); },
         "unknown format version 9"},
    };
    const Ledger older{10, {1}}, newer{20, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears both files of the previous case. The first save then becomes the backup when the
        // second one replaces it, which leaves older behind newer.
        ASSERT_TRUE(save.Delete());
        ASSERT_TRUE(save.Save(older));
        ASSERT_TRUE(save.Save(newer));
        // Written around the container, so the good backup is not replaced by newer.
        WriteText(file, c.damage(ReadText(file)));
        std::string log;
        auto [source, loaded] = Load(&log);
        EXPECT_EQ(source, SaveContainer::Source::Backup);
        EXPECT_EQ(loaded, older);
        EXPECT_NE(log.find("loaded the backup"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

        // Backup damaged the same way (or gone): nothing is loaded, the record stays as it was.
        fs::copy_file(file, save.BackupFile(), fs::copy_options::overwrite_existing);
        std::tie(source, loaded) = Load(&log);
        EXPECT_EQ(source, SaveContainer::Source::Nothing);
        EXPECT_EQ(loaded, (Ledger{-1, {}}));
        EXPECT_NE(log.find("nothing loaded"), std::string::npos) << log;
        fs::remove(save.BackupFile());
        std::tie(source, loaded) = Load(&log);
        EXPECT_EQ(source, SaveContainer::Source::Nothing);
        EXPECT_NE(log.find("no backup"), std::string::npos) << log;
        // Both damaged files are still there for a look: nothing is thrown away.
        EXPECT_TRUE(fs::exists(file));
    }
}

// A save over a file damaged on disk leaves the good backup where it is, so a second fault of the
// new file still finds a game to go back to.
TEST_F(SaveFileTest, ASaveOverADamagedFileKeepsTheGoodBackup) {
    const Ledger older{10, {1}}, newer{20, {2, 2}}, newest{30, {3}};
    ASSERT_TRUE(save.Save(older));
    ASSERT_TRUE(save.Save(newer));
    WriteText(file, std::string(ReadText(file).size(), '\x5a'));
    ASSERT_TRUE(save.Save(newest));
    EXPECT_EQ(Load().second, newest);
    WriteText(file, "");
    auto [source, loaded] = Load();
    EXPECT_EQ(source, SaveContainer::Source::Backup);
    EXPECT_EQ(loaded, older);
    // A whole file is kept as the backup as before.
    ASSERT_TRUE(save.Save(newer));
    ASSERT_TRUE(save.Save(newest));
    WriteText(file, "");
    EXPECT_EQ(Load().second, newer);
    // A file this run wrote under another key (or a newer version) does not read back under this
    // one: it is not kept as the backup either, though its bytes are the ones written.
    for (SaveContainer other : {SaveContainer{file, record, 1}, SaveContainer{file, game, 2}}) {
        ASSERT_TRUE(save.Save(older));
        ASSERT_TRUE(save.Save(older));  // the backup is `older` too
        ASSERT_TRUE(other.Save(newer));
        ASSERT_TRUE(save.Save(newest));
        WriteText(file, "");
        EXPECT_EQ(Load().second, older);
    }
}

TEST_F(SaveFileTest, DeleteRemovesBackupSoAnOldGameCannotComeBack) {
    ASSERT_TRUE(save.Save(Ledger{1, {}}));
    ASSERT_TRUE(save.Save(Ledger{2, {}}));
    ASSERT_TRUE(fs::exists(save.BackupFile()));
    ASSERT_TRUE(save.Delete());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(save.BackupFile()));
    EXPECT_TRUE(save.Delete());  // already gone: no error
    std::string log;
    EXPECT_EQ(Load(&log).first, SaveContainer::Source::Nothing);
    EXPECT_TRUE(log.empty()) << log;  // no file is not a fault

    // A backup alone (no main file) is ignored too.
    WriteText(save.BackupFile(), EncodeSave(game, 1, BinaryWriter::Write(Ledger{3, {}})));
    // The backup is consulted for a damaged main file, not for a missing one, which means that
    // there is no game.
    EXPECT_EQ(Load().first, SaveContainer::Source::Nothing);
}

TEST_F(SaveFileTest, DumpFindsTheKeyThatOpensTheFile) {
    SaveContainer records(temp / "recordInfo.dat", record, 1);
    ASSERT_TRUE(records.Save(Ledger{5.5f, {7}}));
    // The game's key comes first and does not fit this file, so the dump has to go on to the
    // second.
    const SaveKey keys[] = {game, record};
    std::string error;
    std::ostringstream out;
    ASSERT_TRUE(DumpSave(records.File(), keys, 1, out, &error)) << error;
    EXPECT_EQ(nlohmann::ordered_json::parse(out.str()).dump(),
              R"({"version":1,"record":{"money":5.5,"history":[7]}})");

    std::ostringstream none;
    // The span holds just the first key, which cannot open the file; nothing may be written to the
    // stream on failure.
    EXPECT_FALSE(DumpSave(records.File(), std::span(keys, 1), 1, none, &error));
    EXPECT_NE(error.find("recordInfo.dat"), std::string::npos);
    EXPECT_FALSE(DumpSave(temp / "none.dat", keys, 1, none, &error));
    EXPECT_EQ(none.str(), "");
}
