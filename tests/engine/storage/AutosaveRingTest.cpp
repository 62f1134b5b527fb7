#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "SavePressure.h"
#include "TempFolder.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/AutosaveRing.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const SaveKey kKey = *SaveKey::FromBase64("dGVzdGdhbTE=", "dGVzdGl2MDE=");
const SaveKey kOtherKey = *SaveKey::FromBase64("dGVzdHJlYzE=", "dGVzdGl2MDI=");

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bytes(const fs::path& p) {
    return ReadWholeFile(p).value_or("<missing>");
}
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class AutosaveRingTest : public testing::Test {
  protected:
    TempFolder temp;
    fs::path file = temp / "game.dat";
    AutosaveRing ring{file, kKey, 1};

    // Saves `payload` as the current file and rotates it in.
    bool SaveAndRotate(const std::string& payload, const AutosaveRing::Accept& accept = {}) {
        Put(file, EncodeSave(kKey, 1, payload));
        return ring.RotateIn(file, "summary of " + payload, accept);
    }
    std::vector<std::string> Payloads() {
        std::vector<std::string> out;
        for (const auto& e : ring.List()) out.push_back(e.good ? *ring.Read(e.slot) : "<bad>");
        return out;
    }
};

TEST_F(AutosaveRingTest, KeepsTheLastThreeNewestFirstWithTheirSummaries) {
    for (const char* p : {"one", "two", "three", "four", "five"}) ASSERT_TRUE(SaveAndRotate(p));
    EXPECT_EQ(Payloads(), (std::vector<std::string>{"five", "four", "three"}));
    const auto entries = ring.List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].summary, "summary of five");
    EXPECT_EQ(entries[2].summary, "summary of three");
    EXPECT_FALSE(fs::exists(temp / "game.dat.auto4"));
    EXPECT_EQ(Bytes(file), Bytes(ring.SlotFile(0))) << "an autosave is an exact copy of the file";
}

// Whatever is wrong with the file offered, every autosave stays byte for byte as it was.
TEST_F(AutosaveRingTest, AFileThatDoesNotVerifyIsNeverRotatedIn) {
    ASSERT_TRUE(SaveAndRotate("good one"));
    ASSERT_TRUE(SaveAndRotate("good two"));
    const std::string slot0 = Bytes(ring.SlotFile(0)), slot1 = Bytes(ring.SlotFile(1));
    const std::string good = EncodeSave(kKey, 1, "newest");
    struct Case {
        const char* name;
        std::string bytes;
        AutosaveRing::Accept accept;
    } cases[] = {
        {"one byte flipped", [&] { std::string b = good; return b[b.size() / 2] ^= 0x10, b; }(), {}},
        {"truncated", good.substr(0, good.size() - 8), {}},
        {"empty", "", {}},
        {"another key", EncodeSave(kOtherKey, 1, "newest"), {}},
        {"a newer version", EncodeSave(kKey, 2, "newest"), {}},
        {"refused by the game", good,
         [](std::string_view, std::string* why) { return *why = "no game in progress", false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(file, c.bytes);
        std::string error;
        EXPECT_FALSE(ring.RotateIn(file, "bad", c.accept, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Bytes(ring.SlotFile(0)), slot0);
        EXPECT_EQ(Bytes(ring.SlotFile(1)), slot1);
        EXPECT_FALSE(fs::exists(ring.SlotFile(2)));
    }
    fs::remove(file);
    EXPECT_FALSE(ring.RotateIn(file, "missing"));
    EXPECT_EQ(Payloads(), (std::vector<std::string>{"good two", "good one"}));
}

// An autosave damaged on the disk shows as bad, cannot be copied out, and the next rotation drops it
// instead of carrying it along; the good ones keep their order.
TEST_F(AutosaveRingTest, AnAutosaveThatWentBadIsDroppedAndNeverRestored) {
    for (const char* p : {"one", "two", "three"}) ASSERT_TRUE(SaveAndRotate(p));
    Put(ring.SlotFile(1), "junk");
    auto entries = ring.List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[1].good);
    EXPECT_FALSE(entries[1].problem.empty());

    const fs::path target = temp / "restored.dat";
    Put(target, "current");
    std::string error;
    EXPECT_FALSE(ring.CopyTo(1, target, {}, &error));
    EXPECT_FALSE(ring.CopyTo(7, target));
    EXPECT_EQ(Bytes(target), "current");
    EXPECT_TRUE(ring.CopyTo(2, target, {}, &error)) << error;
    EXPECT_EQ(Bytes(target), Bytes(ring.SlotFile(2)));

    ASSERT_TRUE(SaveAndRotate("four"));
    EXPECT_EQ(Payloads(), (std::vector<std::string>{"four", "three", "one"}));
}

// A save that is already an autosave (the game went back to it and saved it unchanged) moves to the
// front instead of being kept twice.
TEST_F(AutosaveRingTest, TheSameFileRotatedInAgainIsKeptOnce) {
    for (const char* p : {"one", "two", "three"}) ASSERT_TRUE(SaveAndRotate(p));
    Put(file, Bytes(ring.SlotFile(2)));
    ASSERT_TRUE(ring.RotateIn(file, "summary of one, again"));
    EXPECT_EQ(Payloads(), (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_EQ(ring.List()[0].summary, "summary of one, again");
    EXPECT_EQ(ring.List()[2].summary, "summary of two");
}

// A summary shown is always its own autosave's: one left behind by a rotation cut short, or written
// for another file, reads as none (the game then makes it again from the save).
TEST_F(AutosaveRingTest, ASummaryThatIsNotItsAutosavesReadsAsNone) {
    for (const char* p : {"one", "two"}) ASSERT_TRUE(SaveAndRotate(p));
    fs::copy_file(ring.SummaryFile(1), ring.SummaryFile(0), fs::copy_options::overwrite_existing);
    Put(ring.SummaryFile(1), "just one line");
    const auto entries = ring.List({}, false);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].good);
    EXPECT_EQ(entries[0].summary, "");
    EXPECT_EQ(entries[1].summary, "");
}

// No room or no right to write: the rotation fails with the reason, every autosave and summary stays
// byte for byte, no staging file is left behind, and the next rotation with room goes through.
class AutosaveRingUnderPressure : public ::testing::TestWithParam<SavePressure::Kind> {};

TEST_P(AutosaveRingUnderPressure, AFailedRotationLeavesTheAutosavesWhole) {
    TempFolder temp;
    const fs::path dir = temp / "saves";
    fs::create_directory(dir);
    SavePressure pressure(GetParam(), dir);
    if (!pressure.Ready()) GTEST_SKIP() << pressure.WhyNot();
    const fs::path file = dir / "game.dat";
    AutosaveRing ring(file, kKey, 1);
    for (const char* p : {"one", "two", "three"}) {
        Put(file, EncodeSave(kKey, 1, p));
        ASSERT_TRUE(ring.RotateIn(file, p));
    }
    const std::vector<std::string> names = Names(dir);
    std::vector<std::string> before;
    for (size_t slot = 0; slot < 3; ++slot) {
        before.push_back(Bytes(ring.SlotFile(slot)));
        before.push_back(Bytes(ring.SummaryFile(slot)));
    }
    Put(file, EncodeSave(kKey, 1, std::string(200'000, 'x')));  // larger than any room left

    pressure.Apply();
    std::string why;
    const bool rotated = ring.RotateIn(file, "large", {}, &why);
    pressure.Lift();
    EXPECT_FALSE(rotated);
    EXPECT_NE(why.find(pressure.Reason()), std::string::npos) << why;
    EXPECT_EQ(Names(dir), names);
    for (size_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Bytes(ring.SlotFile(slot)), before[2 * slot]);
        EXPECT_EQ(Bytes(ring.SummaryFile(slot)), before[2 * slot + 1]);
    }
    ASSERT_TRUE(ring.RotateIn(file, "large", {}, &why)) << why;
    EXPECT_EQ(ring.List()[1].summary, "three");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutosaveRingUnderPressure, ::testing::ValuesIn(kSavePressures),
                         [](const auto& info) { return PressureName(info.param); });

}  // namespace
