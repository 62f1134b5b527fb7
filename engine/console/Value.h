#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Node;

// A value read from or written to the console: a flag, a whole number, a float, a text, a widget
// node (what a widget field holds) or nothing.
class Value {
  public:
    enum class Kind { None, Bool, Int, Float, Text, Node };

    Value() = default;
    static Value Bool(bool b) { return Value(Data(b)); }
    static Value Int(int64_t i) { return Value(Data(i)); }
    static Value Float(double f) { return Value(Data(f)); }
    static Value Text(std::string s) { return Value(Data(std::move(s))); }
    static Value Widget(engine::Node* n) { return Value(Data(n)); }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
    bool AsBool() const { return std::get<bool>(data_); }
    int64_t AsInt() const { return std::get<int64_t>(data_); }
    // Ints read as floats too.
    double AsFloat() const {
        return kind() == Kind::Int ? static_cast<double>(AsInt()) : std::get<double>(data_);
    }
    const std::string& AsText() const { return std::get<std::string>(data_); }
    engine::Node* AsNode() const { return std::get<engine::Node*>(data_); }

    // How the console and `echo` print it: texts quoted with \" \\ \n escapes, floats in the
    // shortest form that reads back to the same float, a node as its scene path.
    std::string Format() const;
    static const char* KindName(Kind k);

  private:
    using Data = std::variant<std::monostate, bool, int64_t, double, std::string, engine::Node*>;
    explicit Value(Data d) : data_(std::move(d)) {}
    Data data_;
};

// Compares an actual value with an expected one: numbers within 1e-4 (or bit for bit as 32-bit
// floats with `exact`), flags and texts for equality. A kind mismatch is never equal.
bool ValuesMatch(const Value& actual, const Value& expected, bool exact = false);

// Quotes a text with \" \\ \n (and \t, \r) escapes.
std::string QuoteText(std::string_view text);

}  // namespace engine
