/*
 * Prints console values as text and decides whether two of them match. Format branches on the kind
 * and sends texts through QuoteText, which escapes quotes, backslashes, tabs and line breaks so
 * that the result stays on one line. ValuesMatch treats whole numbers and floats as one family and
 * compares other values only within the same kind.
 */
#include "engine/console/Value.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

std::string QuoteText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string Value::Format() const {
    switch (kind()) {
        case Kind::None:
            return "none";
        case Kind::Bool:
            return AsBool() ? "true" : "false";
        case Kind::Int:
            return fmt::format("{}", AsInt());
        case Kind::Float: {
            // Fields are 32-bit floats: print the shortest text that reads back to the same float.
            const double d = AsFloat();
            // 0.1f held as a double survives the trip through float, so it prints as "0.1" and not
            // as 0.10000000149. A double such as 0.123456789 does not survive it and prints with
            // its own digits.
            const float f = static_cast<float>(d);
            if (static_cast<double>(f) == d || !std::isfinite(d)) return fmt::format("{}", f);
            return fmt::format("{}", d);
        }
        case Kind::Text:
            return QuoteText(AsText());
        case Kind::Node:
            // A null node prints like an empty value.
            return AsNode() ? AsNode()->Path() : "none";
    }
    return "?";
}

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::None:
            return "nothing";
        case Kind::Bool:
            return "a flag";
        case Kind::Int:
            return "a whole number";
        case Kind::Float:
            return "a number";
        case Kind::Text:
            return "a text";
        case Kind::Node:
            return "a widget";
    }
    return "?";
}

bool ValuesMatch(const Value& actual, const Value& expected, bool exact) {
    using K = Value::Kind;
    if (actual.IsNumber() && expected.IsNumber()) {
        // Compared as integers, since a double cannot tell apart neighbouring whole numbers above
        // 2^53.
        if (actual.kind() == K::Int && expected.kind() == K::Int) return actual.AsInt() == expected.AsInt();
        // Bit for bit, 0.0 and -0.0 differ, though the tolerant path accepts them.
        if (exact)
            return std::bit_cast<uint32_t>(static_cast<float>(actual.AsFloat())) ==
                   std::bit_cast<uint32_t>(static_cast<float>(expected.AsFloat()));
        const double a = actual.AsFloat(), e = expected.AsFloat();
        // Equal infinities must match here: their difference is NaN, which fails the tolerance
        // test.
        if (a == e) return true;
        if (std::isnan(a) || std::isnan(e)) return std::isnan(a) && std::isnan(e);
        return std::fabs(a - e) <= 1e-4;
    }
    if (actual.kind() != expected.kind()) return false;
    switch (actual.kind()) {
        case K::None:
            return true;
        case K::Bool:
            return actual.AsBool() == expected.AsBool();
        case K::Text:
            return actual.AsText() == expected.AsText();
        case K::Node:
            // Nodes match by identity, not by path or content.
            return actual.AsNode() == expected.AsNode();
        default:
            return false;
    }
}

}  // namespace engine
