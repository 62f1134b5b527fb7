#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/AutosaveRing.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const SaveKey kKey = *SaveKey::FromBase64("dGVzdGdhbTE=", "dGVzdGl2MDE=");
const SaveKey kOtherKey = *SaveKey::FromBase64("dGVzdHJlYzE=", "dGVzdGl2MDI=");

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

}  // namespace
