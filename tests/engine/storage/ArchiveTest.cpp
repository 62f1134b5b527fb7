/*
 * Exercises the binary record format end to end: records go through BinaryWriter into a payload,
 * and BinaryReader, PayloadToJson or WritePayloadJson takes it apart again. Each record type has
 * one Serialize template that lists its fields by name, and the same template serves writing and
 * reading. Sample supplies a record full of edge values, while Bytes assembles malformed payloads
 * by hand. A failed read must give a reason and leave the target as it was, which is why several
 * targets start with recognisable values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/storage/Archive.h"

using namespace engine;

namespace {

struct Part {
    int32_t level = 0;
    std::string label;
    bool operator==(const Part&) const = default;
};
// The record is taken by non-const reference because a reader assigns through the same calls that
// a writer reads from.
template <class Ar>
void Serialize(Ar& ar, Part& p) {
    ar.Field("level", p.level);
    ar.Field("label", p.label);
}

struct Goods {
    std::string name;
    float quality = 0;
    std::vector<Part> parts;
    Part main;
    bool operator==(const Goods&) const = default;
};
template <class Ar>
void Serialize(Ar& ar, Goods& g) {
    ar.Field("name", g.name);
    ar.Field("quality", g.quality);
    ar.Field("parts", g.parts);
    ar.Field("main", g.main);
}

struct Save {
    float money = 1000;
    int32_t seed = 0;
    bool gameOver = false;
    std::string nameString;
    // An optional without a value is stored as null and comes back without one, which differs from
    // a list of no elements.
    std::optional<Grid<int32_t>> buildingMap;
    std::optional<std::vector<bool>> researchCompleted;
    std::optional<std::vector<int32_t>> policyNumbers;
    std::optional<std::vector<float>> pulseTimer;
    std::vector<Goods> goodsInfos;
    std::optional<std::vector<Goods>> eventBuffs;
    float difficulty = 1;  // written by newer saves only
    bool operator==(const Save&) const = default;
};
template <class Ar>
void Serialize(Ar& ar, Save& s) {
    ar.Field("money", s.money);
    ar.Field("seed", s.seed);
    ar.Field("gameOver", s.gameOver);
    ar.Field("nameString", s.nameString);
    ar.Field("buildingMap", s.buildingMap);
    ar.Field("researchCompleted", s.researchCompleted);
    ar.Field("policyNumbers", s.policyNumbers);
    ar.Field("pulseTimer", s.pulseTimer);
    ar.Field("goodsInfos", s.goodsInfos);
    ar.Field("eventBuffs", s.eventBuffs);
    ar.Field("difficulty", s.difficulty);
}

// An older version of the same record: no "difficulty", and a field since dropped.
struct OldSave {
    float money = 0;
    int32_t retired = 5;
};
// Asks for its fields in another order than Save lists its own and still gets the right money, as
// fields are matched by name.
template <class Ar>
void Serialize(Ar& ar, OldSave& s) {
    ar.Field("retired", s.retired);
    ar.Field("money", s.money);
}

struct IntMoney {
    int32_t money = 0;
};
template <class Ar>
void Serialize(Ar& ar, IntMoney& s) {
    ar.Field("money", s.money);
}

struct Nest {
    std::vector<Nest> children;
};
template <class Ar>
void Serialize(Ar& ar, Nest& n) {
    ar.Field("c", n.children);
}
// Depth counts the outermost record: Chain(1) has no children, and Chain(3) is a record holding
// one child that holds one child.
Nest Chain(int depth) {
    Nest n;
    if (depth > 1) n.children.push_back(Chain(depth - 1));
    return n;
}

// Payload bytes by hand, for files no writer of ours would make.
struct Bytes {
    std::string out;
    Bytes& U8(uint8_t v) {
        out.push_back(char(v));
        return *this;
    }
    // Least significant byte first: 0x7f000001 becomes 01 00 00 7f.
    Bytes& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
        return *this;
    }
    // One length byte comes before the text, so a name must be under 256 bytes or the count would
    // wrap.
    Bytes& Name(std::string_view n) {
        U8(uint8_t(n.size()));
        out.append(n);
        return *this;
    }
    Bytes& Tag(ValueTag t) { return U8(uint8_t(t)); }
};

// Holds values that are easily lost in storage: the smallest int, a negative zero, a denormal,
// non-ASCII text and an empty list. None is NaN, so two samples compare equal.
Save Sample() {
    Save s;
    s.money = -12.75f;
    s.seed = std::numeric_limits<int32_t>::min();
    s.gameOver = true;
    s.nameString = "한국 Arms";
    s.buildingMap = Grid<int32_t>(3, 2, -1);
    s.buildingMap->At(2, 1) = 42;
    s.researchCompleted = std::vector<bool>{true, false, true};
    s.policyNumbers = std::vector<int32_t>{};  // empty, not none
    s.pulseTimer = std::vector<float>{0.1f, -0.0f, std::numeric_limits<float>::denorm_min()};
    s.goodsInfos = {{"Rifle", 0.3f, {{1, "barrel"}, {2, ""}}, {9, "stock"}}, {"", 0, {}, {}}};
    s.difficulty = 1.5f;
    return s;
}

}  // namespace

TEST(Archive, RoundTripKeepsEveryValueExactly) {
    Save original = Sample();
    std::string payload = BinaryWriter::Write(original);
    Save loaded;
    std::string error;
    ASSERT_TRUE(BinaryReader::Read(payload, loaded, &error)) << error;
    EXPECT_EQ(loaded, original);
    // -0.0 == 0.0 holds, so the comparison above would miss a lost sign.
    EXPECT_TRUE(std::signbit((*loaded.pulseTimer)[1]));
    EXPECT_FALSE(loaded.eventBuffs.has_value());
    ASSERT_TRUE(loaded.policyNumbers.has_value());

    // NaN is kept bit for bit, which == cannot show.
    Save odd;
    odd.money = std::bit_cast<float>(0x7fc01234u);
    Save back;
    ASSERT_TRUE(BinaryReader::Read(BinaryWriter::Write(odd), back));
    EXPECT_EQ(std::bit_cast<uint32_t>(back.money), 0x7fc01234u);
}

TEST(Archive, MissingFieldsKeepDefaultsAndUnknownFieldsAreSkipped) {
    OldSave old{250.5f, 7};
    // Starts out filled, so that fields absent from the payload can be seen to be reset rather
    // than kept.
    Save loaded = Sample();
    ASSERT_TRUE(BinaryReader::Read(BinaryWriter::Write(old), loaded));
    EXPECT_EQ(loaded.money, 250.5f);
    EXPECT_EQ(loaded.difficulty, 1.0f);  // the record's default, not what was there before
    EXPECT_TRUE(loaded.goodsInfos.empty());

    // The other direction: the older record steps over the grid, lists and nested records it has
    // no field for, and retired keeps its own default of 5.
    OldSave back;
    ASSERT_TRUE(BinaryReader::Read(BinaryWriter::Write(Sample()), back));
    EXPECT_EQ(back.money, -12.75f);
    EXPECT_EQ(back.retired, 5);
}

TEST(Archive, TypeMismatchFailsAndLeavesRecordAlone) {
    IntMoney target{77};
    std::string error;
    EXPECT_FALSE(BinaryReader::Read(BinaryWriter::Write(Sample()), target, &error));
    EXPECT_EQ(target.money, 77);
    EXPECT_NE(error.find("'money' holds float, expected int"), std::string::npos) << error;
}

TEST(Archive, HostilePayloadsFailCleanly) {
    const uint32_t kHuge = 0xFFFFFFFFu;
    struct Case {
        const char* what;
        std::string payload;
    };
    // The hand-made records follow one layout: a field count, then for each field its name, its
    // tag and its value. A count of one makes the damaged field the first thing read. A count of
    // 0xFFFFFFFF has to be refused, since no such amount of data follows.
    const Case cases[] = {
        {"empty", ""},
        {"field count beyond the data", Bytes().U32(kHuge).out},
        {"text longer than the rest",
         Bytes().U32(1).Name("nameString").Tag(ValueTag::String).U32(1000).out + "abc"},
        {"list count beyond the data",
         Bytes().U32(1).Name("goodsInfos").Tag(ValueTag::RecordList).U32(kHuge).out},
        {"array count beyond the data",
         Bytes().U32(1).Name("policyNumbers").Tag(ValueTag::IntArray).U32(kHuge).out},
        {"huge grid",
         Bytes().U32(1).Name("buildingMap").Tag(ValueTag::IntGrid).U32(0x7fffffff).U32(0x7fffffff).out},
        {"grid side beyond int32",
         Bytes().U32(1).Name("buildingMap").Tag(ValueTag::IntGrid).U32(kHuge).U32(0).out},
        {"unknown tag", Bytes().U32(1).Name("seed").U8(0x7f).U32(0).out},
        {"tag zero", Bytes().U32(1).Name("seed").U8(0).out},
        {"bool that is not 0 or 1", Bytes().U32(1).Name("gameOver").Tag(ValueTag::Bool).U8(2).out},
        {"bytes after the record", Bytes().U32(0).U8(0).out},
    };
    for (const Case& c : cases) {
        Save loaded = Sample();
        std::string error;
        EXPECT_FALSE(BinaryReader::Read(c.payload, loaded, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(loaded, Sample()) << c.what;
        EXPECT_THROW(PayloadToJson(c.payload), ArchiveError) << c.what;
    }
}

TEST(Archive, NestingIsLimited) {
    Nest n;
    EXPECT_TRUE(BinaryReader::Read(BinaryWriter::Write(Chain(kMaxArchiveDepth)), n));
    std::string error;
    // One level more than the limit: the writer still produces it, and the reader refuses.
    EXPECT_FALSE(BinaryReader::Read(BinaryWriter::Write(Chain(kMaxArchiveDepth + 1)), n, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

// Every cut and a run of single-byte changes: each read either succeeds or fails with a reason
// (the sanitizer build checks that none reads out of bounds).
TEST(Archive, CutOrAlteredPayloadsNeverCrash) {
    std::string payload = BinaryWriter::Write(Sample());
    // Even a cut between two fields fails, because the count at the front promises more fields
    // than are left. The loop stops short of the full size, which would be a valid payload.
    for (size_t n = 0; n < payload.size(); ++n) {
        Save loaded;
        EXPECT_FALSE(BinaryReader::Read(std::string_view(payload).substr(0, n), loaded)) << n;
    }
    uint32_t x = 12345;
    for (int i = 0; i < 2000; ++i) {
        x = x * 1664525u + 1013904223u;
        std::string altered = payload;
        // The mask runs from 1 to 255 and is never 0, so the chosen byte really changes: a top
        // byte of 255 gives 255 % 255 = 0 and a mask of 1.
        altered[(x >> 8) % altered.size()] ^= char(1 + (x >> 24) % 255);
        Save loaded;
        std::string error;
        // Success is allowed, as a changed byte inside a number or text can still leave a
        // well-formed payload.
        if (!BinaryReader::Read(altered, loaded, &error)) {
            EXPECT_FALSE(error.empty());
        }
        try {
            PayloadToJson(altered);
        } catch (const ArchiveError&) {
        }
    }
}

TEST(Archive, DumpsAnyPayloadAsJson) {
    auto json = PayloadToJson(BinaryWriter::Write(Sample()));
    // Parsing and dumping the expected text drops its layout but keeps the key order, so field
    // order and float printing are compared too: 0.1f must appear as 0.1, not as its longer double
    // value.
    EXPECT_EQ(json.dump(), nlohmann::ordered_json::parse(R"({
        "money": -12.75, "seed": -2147483648, "gameOver": true, "nameString": "한국 Arms",
        "buildingMap": {"width": 3, "height": 2, "rows": [[-1, -1, -1], [-1, -1, 42]]},
        "researchCompleted": [true, false, true], "policyNumbers": [],
        "pulseTimer": [0.1, -0.0, 1e-45],
        "goodsInfos": [
            {"name": "Rifle", "quality": 0.3,
             "parts": [{"level": 1, "label": "barrel"}, {"level": 2, "label": ""}],
             "main": {"level": 9, "label": "stock"}},
            {"name": "", "quality": 0.0, "parts": [], "main": {"level": 0, "label": ""}}],
        "eventBuffs": null, "difficulty": 1.5})")
                               .dump());

    // JSON has no number for these, so they are dumped as strings.
    Save odd;
    odd.money = std::numeric_limits<float>::infinity();
    odd.difficulty = std::nanf("");
    auto oddJson = PayloadToJson(BinaryWriter::Write(odd));
    EXPECT_EQ(oddJson["money"], "Infinity");
    EXPECT_EQ(oddJson["difficulty"], "NaN");
}

// The dump is written value by value, laid out exactly as the document would print, text that is
// not UTF-8 replaced; a payload that is not well formed writes nothing.
TEST(Archive, TheWrittenJsonIsTheDocumentPrettyPrinted) {
    Save s = Sample();
    s.nameString = "bad \xff byte";
    const std::string payload = BinaryWriter::Write(s);
    std::ostringstream out;
    WritePayloadJson(payload, out);
    EXPECT_EQ(out.str(), PayloadToJson(payload).dump(2));
    EXPECT_NE(out.str().find("\"nameString\": \"bad \xef\xbf\xbd byte\""), std::string::npos) << out.str();
    std::ostringstream cut;
    // A single missing byte at the very end is enough, so the payload has to be checked through
    // before the first character is written.
    EXPECT_THROW(WritePayloadJson(std::string_view(payload).substr(0, payload.size() - 1), cut),
                 ArchiveError);
    EXPECT_EQ(cut.str(), "");
}
