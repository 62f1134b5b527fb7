/*
 * Reads, checks and prints the binary save payload, a record of named, tagged fields that may
 * nest. Scanning and printing share one bounds-checked cursor: ScanRecord and ScanValue call each
 * other to walk the structure, and JsonWriter repeats that walk once the whole payload has passed.
 * BinaryReader scans a record when it is opened, keeps a frame listing where its values start, and
 * then fetches fields by name from the newest frame. Bad data raises ArchiveError, while misuse of
 * the writer raises std::logic_error. The scan, the printer and the writer must agree on the
 * layout, so a new value type has to be added to each.
 */
#include "engine/storage/Archive.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sstream>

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

// The length is stored in a single byte ahead of the name, hence the limit of 255: "ab" becomes
// the byte 2 followed by the two letters.
void BinaryWriter::WriteName(std::string_view name) {
    if (name.empty() || name.size() > 255) throw std::logic_error("save field name must be 1 to 255 bytes");
    out_.push_back(static_cast<char>(name.size()));
    out_.append(name);
}

// Counts take four bytes in the payload. A larger size is refused because the cast would silently
// cut it and the reader would lose its place.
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
    // Relies on pos never passing the end, or the subtraction would wrap to a huge number. The
    // reads keep this true by calling Need before they advance.
    size_t Left() const { return data.size() - pos; }
    // Compares with what is left instead of adding n to pos, a sum that could overflow. The 64-bit
    // n lets callers pass products of 32-bit counts.
    void Need(uint64_t n, const char* what) const {
        if (n > Left()) Fail(fmt::format("{} runs past the end of the data", what));
    }
    uint8_t U8(const char* what) {
        Need(1, what);
        return static_cast<uint8_t>(data[pos++]);
    }
    // Least significant byte first, whatever the machine's own order: the bytes 1, 2, 0, 0 give 1
    // + 2 * 256 = 513.
    uint32_t U32(const char* what) {
        Need(4, what);
        auto b = [&](size_t i) { return uint32_t(static_cast<uint8_t>(data[pos + i])); };
        uint32_t v = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
        pos += 4;
        return v;
    }
    // The result is a view into the payload, not a copy, so names and texts taken from it last
    // only as long as the payload's memory.
    std::string_view Bytes(uint64_t n, const char* what) {
        Need(n, what);
        std::string_view s = data.substr(pos, n);
        pos += n;
        return s;
    }
    ValueTag Tag() {
        // Reading the tag moves pos past it, so the position is put back before failing; a bad tag
        // at byte 12 is then reported at byte 12, not 13.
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
    // Each nested record is another level of recursion, so the limit also bounds the stack used.
    // The outermost record counts as depth 1, and a record at exactly the limit is still accepted.
    if (depth > kMaxArchiveDepth) c.Fail(fmt::format("records nested deeper than {}", kMaxArchiveDepth));
    uint32_t count = c.U32("field count");
    c.Need(uint64_t{count} * 2, "field list");  // a field takes at least a name length and a tag
    // Reserving after the check above keeps the allocation in proportion to the data: a count of
    // 1000 gets here only with at least 2000 bytes left.
    if (fields) fields->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t length = c.U8("field name");
        std::string_view name = c.Bytes(length, "field name");
        ValueTag tag = c.Tag();
        // The position noted is just after the tag, where the value begins. ScanValue then checks
        // the value and steps over it, which is the only way to find the next field, as values
        // carry no overall size.
        if (fields) fields->push_back(Entry{name, tag, c.pos});
        ScanValue(c, tag, depth);
    }
}

// Stands in as the entry type where no list is wanted. ScanRecord's code must still compile for
// it, so it has the members in the order used there, though none is ever built.
struct NoEntry {
    std::string_view name;
    ValueTag tag;
    size_t at;
};

// Accepts only the bytes 0 and 1. A single bool and an array of them share this check.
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
            // Multiplied in 64 bits: a count of 1073741824 times 4 would wrap to 0 in 32 bits and
            // pass as an empty array.
            c.Bytes(uint64_t{c.U32("array length")} * 4, "array");
            return;
        case ValueTag::BoolArray:
            ScanBools(c, c.U32("array length"));
            return;
        case ValueTag::IntGrid: {
            uint32_t w = c.U32("grid width"), h = c.U32("grid height");
            // With both sides below 2 to the power 31, width * height * 4 stays below 2 to the
            // power 64, so the product that follows cannot wrap.
            if (w > uint32_t(std::numeric_limits<int32_t>::max()) ||
                h > uint32_t(std::numeric_limits<int32_t>::max()))
                c.Fail("grid size out of range");
            c.Bytes(uint64_t{w} * h * 4, "grid");
            return;
        }
    }
    c.Fail("unknown type tag");
}

// JSON has no numbers for NaN and the infinities, so they become strings. An ordinary 0.1f goes
// through the text "0.1" and prints as 0.1, where plain widening would give 0.10000000149011612.
nlohmann::ordered_json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // The shortest text that gives back this float reads better than the double it widens to.
    return std::strtod(fmt::format("{}", f).c_str(), nullptr);
}

// Writes a checked payload as pretty-printed JSON, value by value, in the layout nlohmann's dump gives
// a document: the memory it takes does not grow with the payload (a file of millions of empty records
// once took a gigabyte as a document), only the output does.
class JsonWriter {
  public:
    JsonWriter(std::ostream& out, int indent) : out_(out), indent_(indent) {}

    // Expects a payload that CheckPayload has accepted, because the nesting depth is not tested
    // again here. The opening brace goes wherever the stream stands; level sets the indent of the
    // closing brace, and the fields sit one level deeper.
    void Record(Cursor& c, int level) {
        const uint32_t n = c.U32("field count");
        if (n == 0) {
            out_ << "{}";
            return;
        }
        out_ << '{';
        for (uint32_t i = 0; i < n; ++i) {
            out_ << (i ? "," : "");
            Line(level + 1);
            // Names go through Scalar like any text, so quotes and control characters in them come
            // out escaped.
            Scalar(std::string(c.Bytes(c.U8("field name"), "field name")));
            out_ << ": ";
            const ValueTag tag = c.Tag();
            Value(c, tag, level + 1);
        }
        Line(level);
        out_ << '}';
    }

  private:
    void Value(Cursor& c, ValueTag tag, int level) {
        switch (tag) {
            case ValueTag::None:
                out_ << "null";
                return;
            case ValueTag::Bool:
                out_ << (c.U8("bool") != 0 ? "true" : "false");
                return;
            case ValueTag::Int32:
                out_ << static_cast<int32_t>(c.U32("int"));
                return;
            case ValueTag::Float:
                Scalar(FloatToJson(std::bit_cast<float>(c.U32("float"))));
                return;
            case ValueTag::String:
                Scalar(std::string(c.Bytes(c.U32("text length"), "text")));
                return;
            case ValueTag::Record:
                Record(c, level);
                return;
            case ValueTag::RecordList:
                // The length is read before List starts, and each call of the lambda then consumes
                // one record from the same cursor. The order of reads must match the payload's
                // order exactly.
                List(c.U32("list length"), level, [&] { Record(c, level + 1); });
                return;
            case ValueTag::IntArray:
                List(c.U32("array length"), level, [&] { out_ << static_cast<int32_t>(c.U32("array")); });
                return;
            case ValueTag::FloatArray:
                List(c.U32("array length"), level,
                     [&] { Scalar(FloatToJson(std::bit_cast<float>(c.U32("array")))); });
                return;
            case ValueTag::BoolArray:
                List(c.U32("array length"), level, [&] { out_ << (c.U8("bool") != 0 ? "true" : "false"); });
                return;
            case ValueTag::IntGrid: {
                const uint32_t w = c.U32("grid width"), h = c.U32("grid height");
                out_ << '{';
                Line(level + 1);
                out_ << "\"width\": " << w << ',';
                Line(level + 1);
                out_ << "\"height\": " << h << ',';
                Line(level + 1);
                out_ << "\"rows\": ";
                // Cells are stored row after row. With width 3 and height 2, the first three
                // numbers form the first inner list and the next three the second.
                List(h, level + 1,
                     [&] { List(w, level + 2, [&] { out_ << static_cast<int32_t>(c.U32("grid")); }); });
                Line(level);
                out_ << '}';
                return;
            }
        }
        c.Fail("unknown type tag");
    }

    // Each call of item must write one element and move the cursor past its bytes. The level given
    // is that of the brackets; elements are indented one level further.
    template <class Item>
    void List(uint32_t n, int level, Item&& item) {
        if (n == 0) {
            out_ << "[]";
            return;
        }
        out_ << '[';
        for (uint32_t i = 0; i < n; ++i) {
            out_ << (i ? "," : "");
            Line(level + 1);
            item();
        }
        Line(level);
        out_ << ']';
    }
    void Line(int level) {
        out_ << '\n';
        for (int i = 0; i < level * indent_; ++i) out_ << ' ';
    }
    // Texts and floats as nlohmann writes them (escapes, replacement of bad UTF-8, shortest floats).
    void Scalar(const nlohmann::ordered_json& v) {
        // An indent of -1 keeps the value on one line, and false leaves non-ASCII text as UTF-8.
        // The replace handler matters because the default one throws on bad UTF-8, which would
        // leave the output half written.
        out_ << v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    std::ostream& out_;
    int indent_;
};

}  // namespace

// Scans the whole record, nested ones included, but lists only its direct fields. Records already
// open count towards the depth limit: with two open, this one starts at depth 3. The frame is
// pushed after the scan, so a failure leaves the open records as they were. Returns the position
// just past the record.
size_t BinaryReader::OpenRecord(size_t at) {
    Cursor c{data_, at};
    Frame frame;
    ScanRecord<Entry>(c, static_cast<int>(frames_.size()) + 1, &frame.entries);
    frames_.push_back(std::move(frame));
    return c.pos;
}

// Needs an open record, since it looks in the newest frame. The entry returned belongs to that
// frame and must not be used after the frame is gone.
const BinaryReader::Entry* BinaryReader::Find(std::string_view name) {
    // Fields usually come in the order the record asks for them, so look at the next one first.
    Frame& f = frames_.back();
    if (f.next < f.entries.size() && f.entries[f.next].name == name) return &f.entries[f.next++];
    // A search from the start handles fields out of order and moves the hint along: with a, b, c
    // stored, asking for b sets the hint to c. A missing name leaves the hint alone, so an absent
    // field does not slow the ones after it.
    for (size_t i = 0; i < f.entries.size(); ++i) {
        if (f.entries[i].name == name) {
            f.next = i + 1;
            return &f.entries[i];
        }
    }
    return nullptr;
}

// Types must match exactly. An int field is not converted for a caller asking for a float; the
// error names both types.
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
    // The first test must come first: it keeps the subtraction in the second from wrapping when
    // the position is beyond the data.
    if (at > data_.size() || n > data_.size() - at)
        throw ArchiveError(fmt::format("value at byte {} runs past the end", at));
    return data_.substr(at, n);
}

// A payload is exactly one record, so bytes after it count as damage even when the record itself
// is sound.
void CheckPayload(std::string_view payload) {
    Cursor check{payload, 0};
    ScanRecord<NoEntry>(check, 1, nullptr);
    if (check.pos != payload.size()) check.Fail("bytes left over after the record");
}

// The check covers the whole payload before the first character is written, so damaged data throws
// without leaving partial JSON in the stream. It also provides the depth limit that the writer
// relies on.
void WritePayloadJson(std::string_view payload, std::ostream& out, int indent, int level) {
    CheckPayload(payload);
    Cursor c{payload, 0};
    JsonWriter(out, indent).Record(c, level);
}

// Parses the printed text, so the document matches the printed form, with non-finite floats as
// strings. Unlike streaming, this holds both the text and the document in memory. A whole float
// such as 5 is printed as 5.0 and so stays a float when parsed.
nlohmann::ordered_json PayloadToJson(std::string_view payload) {
    std::ostringstream text;
    WritePayloadJson(payload, text);
    return nlohmann::ordered_json::parse(text.str());
}

}  // namespace engine
