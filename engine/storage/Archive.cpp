#include "engine/storage/Archive.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

std::string_view TagName(ValueTag tag) {
    switch (tag) {
        case ValueTag::Bool:
            return "bool";
        case ValueTag::Int32:
            return "int";
        case ValueTag::Float:
            return "float";
        case ValueTag::String:
            return "text";
        case ValueTag::None:
            return "none";
        case ValueTag::Record:
            return "record";
        case ValueTag::RecordList:
            return "list of records";
        case ValueTag::IntArray:
            return "int array";
        case ValueTag::FloatArray:
            return "float array";
        case ValueTag::BoolArray:
            return "bool array";
        case ValueTag::IntGrid:
            return "int grid";
    }
    return "unknown";
}

void BinaryWriter::WriteName(std::string_view name) {
    if (name.empty() || name.size() > 255) throw std::logic_error("save field name must be 1 to 255 bytes");
    out_.push_back(static_cast<char>(name.size()));
    out_.append(name);
}

void BinaryWriter::Count(size_t n) {
    if (n > std::numeric_limits<uint32_t>::max()) throw std::logic_error("save field too large");
    U32(static_cast<uint32_t>(n));
}

namespace {

// Bounds-checked walk over a payload. Every count is checked against the bytes that are left
// before it is used, so a damaged count can never lead to a large allocation or a long loop.
struct Cursor {
    std::string_view data;
    size_t pos = 0;

    [[noreturn]] void Fail(const std::string& what) const {
        throw ArchiveError(fmt::format("{} at byte {}", what, pos));
    }
    size_t Left() const { return data.size() - pos; }
    void Need(uint64_t n, const char* what) const {
        if (n > Left()) Fail(fmt::format("{} runs past the end of the data", what));
    }
    uint8_t U8(const char* what) {
        Need(1, what);
        return static_cast<uint8_t>(data[pos++]);
    }
    uint32_t U32(const char* what) {
        Need(4, what);
        auto b = [&](size_t i) { return uint32_t(static_cast<uint8_t>(data[pos + i])); };
        uint32_t v = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
        pos += 4;
        return v;
    }
    std::string_view Bytes(uint64_t n, const char* what) {
        Need(n, what);
        std::string_view s = data.substr(pos, n);
        pos += n;
        return s;
    }
    ValueTag Tag() {
        size_t at = pos;
        uint8_t t = U8("type tag");
        if (t < uint8_t(ValueTag::Bool) || t > uint8_t(ValueTag::IntGrid)) {
            pos = at;
            Fail(fmt::format("unknown type tag 0x{:02x}", t));
        }
        return static_cast<ValueTag>(t);
    }
};

void ScanValue(Cursor& c, ValueTag tag, int depth);

// One record body; with `fields`, lists where each field's value starts.
template <class Entry>
void ScanRecord(Cursor& c, int depth, std::vector<Entry>* fields) {
    if (depth > kMaxArchiveDepth) c.Fail(fmt::format("records nested deeper than {}", kMaxArchiveDepth));
    uint32_t count = c.U32("field count");
    c.Need(uint64_t{count} * 2, "field list");  // a field takes at least a name length and a tag
    if (fields) fields->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t length = c.U8("field name");
        std::string_view name = c.Bytes(length, "field name");
        ValueTag tag = c.Tag();
        if (fields) fields->push_back(Entry{name, tag, c.pos});
        ScanValue(c, tag, depth);
    }
}

struct NoEntry {
    std::string_view name;
    ValueTag tag;
    size_t at;
};

void ScanBools(Cursor& c, uint64_t n) {
    for (char b : c.Bytes(n, "bool values"))
        if (b != 0 && b != 1) c.Fail("bool value is neither 0 nor 1");
}

void ScanValue(Cursor& c, ValueTag tag, int depth) {
    switch (tag) {
        case ValueTag::None:
            return;
        case ValueTag::Bool:
            ScanBools(c, 1);
            return;
        case ValueTag::Int32:
        case ValueTag::Float:
            c.Bytes(4, "number");
            return;
        case ValueTag::String:
            c.Bytes(c.U32("text length"), "text");
            return;
        case ValueTag::Record:
            ScanRecord<NoEntry>(c, depth + 1, nullptr);
            return;
        case ValueTag::RecordList: {
            uint32_t n = c.U32("list length");
            c.Need(uint64_t{n} * 4, "list");  // every record starts with its field count
            for (uint32_t i = 0; i < n; ++i) ScanRecord<NoEntry>(c, depth + 1, nullptr);
            return;
        }
        case ValueTag::IntArray:
        case ValueTag::FloatArray:
            c.Bytes(uint64_t{c.U32("array length")} * 4, "array");
            return;
        case ValueTag::BoolArray:
            ScanBools(c, c.U32("array length"));
            return;
        case ValueTag::IntGrid: {
            uint32_t w = c.U32("grid width"), h = c.U32("grid height");
            if (w > uint32_t(std::numeric_limits<int32_t>::max()) ||
                h > uint32_t(std::numeric_limits<int32_t>::max()))
                c.Fail("grid size out of range");
            c.Bytes(uint64_t{w} * h * 4, "grid");
            return;
        }
    }
    c.Fail("unknown type tag");
}

nlohmann::ordered_json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // The shortest text that gives back this float reads better than the double it widens to.
    return std::strtod(fmt::format("{}", f).c_str(), nullptr);
}

nlohmann::ordered_json RecordToJson(Cursor& c);

nlohmann::ordered_json ValueToJson(Cursor& c, ValueTag tag) {
    using json = nlohmann::ordered_json;
    switch (tag) {
        case ValueTag::None:
            return nullptr;
        case ValueTag::Bool:
            return c.U8("bool") != 0;
        case ValueTag::Int32:
            return static_cast<int32_t>(c.U32("int"));
        case ValueTag::Float:
            return FloatToJson(std::bit_cast<float>(c.U32("float")));
        case ValueTag::String:
            return std::string(c.Bytes(c.U32("text length"), "text"));
        case ValueTag::Record:
            return RecordToJson(c);
        case ValueTag::RecordList: {
            json list = json::array();
            for (uint32_t i = 0, n = c.U32("list length"); i < n; ++i) list.push_back(RecordToJson(c));
            return list;
        }
        case ValueTag::IntArray:
        case ValueTag::FloatArray: {
            json list = json::array();
            for (uint32_t i = 0, n = c.U32("array length"); i < n; ++i) {
                uint32_t bits = c.U32("array");
                if (tag == ValueTag::IntArray)
                    list.push_back(static_cast<int32_t>(bits));
                else
                    list.push_back(FloatToJson(std::bit_cast<float>(bits)));
            }
            return list;
        }
        case ValueTag::BoolArray: {
            json list = json::array();
            for (uint32_t i = 0, n = c.U32("array length"); i < n; ++i) list.push_back(c.U8("bool") != 0);
            return list;
        }
        case ValueTag::IntGrid: {
            uint32_t w = c.U32("grid width"), h = c.U32("grid height");
            json rows = json::array();
            for (uint32_t y = 0; y < h; ++y) {
                json row = json::array();
                for (uint32_t x = 0; x < w; ++x) row.push_back(static_cast<int32_t>(c.U32("grid")));
                rows.push_back(std::move(row));
            }
            return json{{"width", w}, {"height", h}, {"rows", std::move(rows)}};
        }
    }
    c.Fail("unknown type tag");
}

nlohmann::ordered_json RecordToJson(Cursor& c) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (uint32_t i = 0, n = c.U32("field count"); i < n; ++i) {
        std::string name(c.Bytes(c.U8("field name"), "field name"));
        ValueTag tag = c.Tag();
        object[name] = ValueToJson(c, tag);
    }
    return object;
}

}  // namespace

size_t BinaryReader::OpenRecord(size_t at) {
    Cursor c{data_, at};
    Frame frame;
    ScanRecord<Entry>(c, static_cast<int>(frames_.size()) + 1, &frame.entries);
    frames_.push_back(std::move(frame));
    return c.pos;
}

const BinaryReader::Entry* BinaryReader::Find(std::string_view name) {
    // Fields usually come in the order the record asks for them, so look at the next one first.
    Frame& f = frames_.back();
    if (f.next < f.entries.size() && f.entries[f.next].name == name) return &f.entries[f.next++];
    for (size_t i = 0; i < f.entries.size(); ++i) {
        if (f.entries[i].name == name) {
            f.next = i + 1;
            return &f.entries[i];
        }
    }
    return nullptr;
}

void BinaryReader::Expect(const Entry& e, ValueTag tag) const {
    if (e.tag != tag)
        throw ArchiveError(
            fmt::format("field '{}' holds {}, expected {}", e.name, TagName(e.tag), TagName(tag)));
}

uint8_t BinaryReader::ByteAt(size_t at) const {
    return static_cast<uint8_t>(BytesAt(at, 1)[0]);
}

uint32_t BinaryReader::U32At(size_t at) const {
    return Le32(BytesAt(at, 4), 0);
}

std::string_view BinaryReader::BytesAt(size_t at, size_t n) const {
    if (at > data_.size() || n > data_.size() - at)
        throw ArchiveError(fmt::format("value at byte {} runs past the end", at));
    return data_.substr(at, n);
}

nlohmann::ordered_json PayloadToJson(std::string_view payload) {
    Cursor check{payload, 0};
    ScanRecord<NoEntry>(check, 1, nullptr);
    if (check.pos != payload.size()) check.Fail("bytes left over after the record");
    Cursor c{payload, 0};
    return RecordToJson(c);
}

}  // namespace engine
