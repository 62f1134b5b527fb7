#pragma once
// Save records are written and read by one function per record, so the two can never drift apart:
//
//   template <class Ar> void Serialize(Ar& ar, PlayerData& d) {
//       ar.Field("stone", d.stone);              // float
//       ar.Field("buildingMap", d.buildingMap);  // std::optional<Grid<int32_t>>
//       ar.Field("goodsInfos", d.goodsInfos);    // std::vector<GoodsInfo>, each with its own Serialize
//   }
//
// BinaryWriter::Write(record) turns a record into a payload, BinaryReader::Read(payload, record)
// fills one back. The payload describes itself: every field carries its name and a type tag, so
// PayloadToJson() can show any save without knowing the game's records.
//
// Reading looks fields up by name. A field the payload does not have keeps the value a
// default-constructed record gives it, and a field the record no longer asks for is skipped, so
// a save written before or after a field was added still loads. A field whose stored type differs
// from the record's, or a payload that is not well formed, fails the whole read.
//
// Layout (integers little-endian):
//   record      = u32 fieldCount, field*
//   field       = u8 nameLength, name, u8 tag, value
//   Bool        = u8 (0 or 1)            Int32 = 4 bytes        Float = 4 bytes, the IEEE bits
//   String      = u32 length, UTF-8      None  = nothing (an empty optional)
//   Record      = record                 RecordList = u32 count, record*
//   IntArray, FloatArray = u32 count, 4 bytes each      BoolArray = u32 count, 1 byte each
//   IntGrid     = u32 width, u32 height, width * height Int32 values row by row
#include <bit>
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Grid.h"

namespace engine {

enum class ValueTag : uint8_t {
    Bool = 1,
    Int32,
    Float,
    String,
    None,
    Record,
    RecordList,
    IntArray,
    FloatArray,
    BoolArray,
    IntGrid,
};
std::string_view TagName(ValueTag tag);

// A payload that is not well formed, or does not fit the record being read.
class ArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Records nest at most this deep (the top record counts as one).
inline constexpr int kMaxArchiveDepth = 16;

namespace archive_detail {
template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;
template <class T>
inline constexpr bool kIsScalarVector =
    std::is_same_v<T, std::vector<int32_t>> || std::is_same_v<T, std::vector<float>> ||
    std::is_same_v<T, std::vector<bool>>;
}  // namespace archive_detail

class BinaryWriter {
  public:
    static constexpr bool kIsReading = false;

    template <class T>
    static std::string Write(const T& record) {
        BinaryWriter writer;
        // Serialize takes a mutable record because the reader shares it; the writer only reads it.
        writer.WriteRecordBody(const_cast<T&>(record));
        return std::move(writer.out_);
    }

    // Names are the game's own field names, at most 255 bytes (a longer one throws std::logic_error).
    template <class T>
    void Field(std::string_view name, T& value) {
        WriteName(name);
        WriteValue(value);
        ++openRecords_.back().fields;
    }

  private:
    struct Open {
        size_t countAt;
        uint32_t fields;
    };

    template <class T>
    void WriteValue(T& v) {
        using namespace archive_detail;
        if constexpr (kIsOptional<T>) {
            if (v)
                WriteValue(*v);
            else
                Tag(ValueTag::None);
        } else if constexpr (std::is_same_v<T, bool>) {
            Tag(ValueTag::Bool);
            out_.push_back(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            Tag(ValueTag::Int32);
            U32(static_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<T, float>) {
            Tag(ValueTag::Float);
            U32(std::bit_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Tag(ValueTag::String);
            Count(v.size());
            out_.append(v);
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            Tag(ValueTag::IntArray);
            Count(v.size());
            for (int32_t x : v) U32(static_cast<uint32_t>(x));
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
            Tag(ValueTag::FloatArray);
            Count(v.size());
            for (float x : v) U32(std::bit_cast<uint32_t>(x));
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            Tag(ValueTag::BoolArray);
            Count(v.size());
            for (bool x : v) out_.push_back(x ? 1 : 0);
        } else if constexpr (std::is_same_v<T, Grid<int32_t>>) {
            Tag(ValueTag::IntGrid);
            U32(static_cast<uint32_t>(v.Width()));
            U32(static_cast<uint32_t>(v.Height()));
            for (int32_t x : v.Cells()) U32(static_cast<uint32_t>(x));
        } else if constexpr (kIsVector<T>) {
            Tag(ValueTag::RecordList);
            Count(v.size());
            for (auto& item : v) WriteRecordBody(item);
        } else {
            static_assert(
                requires(BinaryWriter & ar, T & r) { Serialize(ar, r); },
                "a saved field is bool, int32_t, float, std::string, std::optional, "
                "std::vector of int32_t/float/bool/records, Grid<int32_t>, or a record with Serialize");
            Tag(ValueTag::Record);
            WriteRecordBody(v);
        }
    }

    template <class T>
    void WriteRecordBody(T& record) {
        openRecords_.push_back({out_.size(), 0});
        U32(0);
        Serialize(*this, record);
        Open done = openRecords_.back();
        openRecords_.pop_back();
        for (int i = 0; i < 4; ++i) out_[done.countAt + i] = static_cast<char>(done.fields >> (8 * i));
    }

    void WriteName(std::string_view name);
    void Tag(ValueTag tag) { out_.push_back(static_cast<char>(tag)); }
    void U32(uint32_t v) {
        char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out_.append(b, 4);
    }
    void Count(size_t n);

    std::string out_;
    std::vector<Open> openRecords_;
};

class BinaryReader {
  public:
    static constexpr bool kIsReading = true;

    // Fills `record` from `payload`. On any fault `record` is left as it was and the reason is given.
    template <class T>
    static bool Read(std::string_view payload, T& record, std::string* error = nullptr) {
        try {
            BinaryReader reader(payload);
            T fresh{};
            if (reader.ReadRecordBody(0, fresh) != payload.size())
                throw ArchiveError("bytes left over after the record");
            record = std::move(fresh);
            return true;
        } catch (const ArchiveError& e) {
            if (error) *error = e.what();
            return false;
        }
    }

    template <class T>
    void Field(std::string_view name, T& value) {
        if (const Entry* entry = Find(name)) ReadValue(*entry, value);
    }

  private:
    struct Entry {
        std::string_view name;
        ValueTag tag;
        size_t at;  // the first byte after the tag
    };

    explicit BinaryReader(std::string_view data) : data_(data) {}

    template <class T>
    void ReadValue(const Entry& e, T& v) {
        using namespace archive_detail;
        if constexpr (kIsOptional<T>) {
            if (e.tag == ValueTag::None) {
                v.reset();
            } else {
                typename T::value_type inner{};
                ReadValue(e, inner);
                v = std::move(inner);
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            Expect(e, ValueTag::Bool);
            v = ByteAt(e.at) != 0;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            Expect(e, ValueTag::Int32);
            v = static_cast<int32_t>(U32At(e.at));
        } else if constexpr (std::is_same_v<T, float>) {
            Expect(e, ValueTag::Float);
            v = std::bit_cast<float>(U32At(e.at));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Expect(e, ValueTag::String);
            v.assign(BytesAt(e.at + 4, U32At(e.at)));
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>> ||
                             std::is_same_v<T, std::vector<float>>) {
            Expect(e, std::is_same_v<T, std::vector<float>> ? ValueTag::FloatArray : ValueTag::IntArray);
            uint32_t n = U32At(e.at);
            std::string_view bytes =
                BytesAt(e.at + 4, size_t{n} * 4);  // checked before anything is allocated
            v.clear();
            v.reserve(n);
            for (uint32_t i = 0; i < n; ++i)
                v.push_back(std::bit_cast<typename T::value_type>(Le32(bytes, i * 4)));
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            Expect(e, ValueTag::BoolArray);
            std::string_view bytes = BytesAt(e.at + 4, U32At(e.at));
            v.assign(bytes.size(), false);
            for (size_t i = 0; i < bytes.size(); ++i) v[i] = bytes[i] != 0;
        } else if constexpr (std::is_same_v<T, Grid<int32_t>>) {
            Expect(e, ValueTag::IntGrid);
            uint32_t w = U32At(e.at), h = U32At(e.at + 4);
            std::string_view bytes = BytesAt(e.at + 8, size_t{w} * h * 4);
            Grid<int32_t> grid(static_cast<int32_t>(w), static_cast<int32_t>(h));
            for (size_t i = 0; i < grid.Cells().size(); ++i)
                grid.Cells()[i] = static_cast<int32_t>(Le32(bytes, i * 4));
            v = std::move(grid);
        } else if constexpr (kIsVector<T>) {
            Expect(e, ValueTag::RecordList);
            uint32_t n = U32At(e.at);
            size_t at = e.at + 4;
            v.clear();  // grows item by item: every item was already found in the payload
            for (uint32_t i = 0; i < n; ++i) {
                typename T::value_type item{};
                at = ReadRecordBody(at, item);
                v.push_back(std::move(item));
            }
        } else {
            Expect(e, ValueTag::Record);
            ReadRecordBody(e.at, v);
        }
    }

    template <class T>
    size_t ReadRecordBody(size_t at, T& record) {
        size_t end = OpenRecord(at);
        Serialize(*this, record);
        frames_.pop_back();
        return end;
    }

    // Checks the record body at `at` through to its end, lists its fields, and returns the end.
    size_t OpenRecord(size_t at);
    const Entry* Find(std::string_view name);
    void Expect(const Entry& e, ValueTag tag) const;
    uint8_t ByteAt(size_t at) const;
    uint32_t U32At(size_t at) const;
    std::string_view BytesAt(size_t at, size_t n) const;
    static uint32_t Le32(std::string_view bytes, size_t at) {
        auto b = [&](size_t i) { return uint32_t(static_cast<uint8_t>(bytes[at + i])); };
        return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    }

    struct Frame {
        std::vector<Entry> entries;
        size_t next = 0;
    };
    std::string_view data_;
    std::vector<Frame> frames_;
};

// Throws ArchiveError for a payload that is not well formed.
void CheckPayload(std::string_view payload);
// Any payload as JSON: a record is an object in field order, None is null, an IntGrid is
// {"width", "height", "rows"}, a float that is not finite is the text "NaN", "Infinity" or
// "-Infinity", text that is not UTF-8 has replacement characters. Written as it is read, indented
// by `indent` spaces a level with the record at `level`, so the memory it takes does not grow with
// the payload. The payload is checked whole first: a payload that is not well formed throws
// ArchiveError before anything is written.
void WritePayloadJson(std::string_view payload, std::ostream& out, int indent = 2, int level = 0);
// The same as a document, for small payloads (tests, tools).
nlohmann::ordered_json PayloadToJson(std::string_view payload);

}  // namespace engine
