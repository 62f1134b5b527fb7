/*
 * Rounds floating-point values to int32 or to a number of significant digits, and parses numbers
 * from text. The two sides treat bad input differently: rounding to int32 clamps to the nearest
 * limit and turns NaN into 0, while parsing returns nothing. The parsers trim spaces, take off one
 * sign and then require from_chars to consume all the rest.
 */
#include "engine/format/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {
// Expects a value without a fraction. The limits are tested before the cast, which is undefined
// for a double outside int32.
int32_t Saturate(double integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (integral <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(integral);
}

std::string_view TrimSpaces(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off one sign; the rest must start with a digit (or '.' when allowed) so "inf" and "nan" fail.
bool SplitSign(std::string_view& s, bool& negative, bool allowPoint) {
    // from_chars refuses a leading plus, so the sign is handled here. Just one is removed, and the
    // digit test then rejects "+-5".
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    return (s[0] >= '0' && s[0] <= '9') || (allowPoint && s[0] == '.');
}
}  // namespace

int32_t RoundHalfEven(double value) {
    // Explicit ties-to-even, independent of the floating-point rounding mode.
    if (std::isnan(value)) return 0;
    // Inside the int32 range: the integer part toward zero and the exact remainder, with no library
    // calls (ratings round thousands of values a purchase step).
    if (value > -2147483649.0 && value < 2147483648.0) {
        // 2.5 leaves 2 and a rest of 0.5, and stays 2 because 2 is even; 3.5 goes to 4 and -3.5 to
        // -4.
        int64_t t = static_cast<int64_t>(value);
        const double rest = value - static_cast<double>(t);
        if (rest > 0.5 || (rest == 0.5 && (t & 1) != 0))
            ++t;
        else if (rest < -0.5 || (rest == -0.5 && (t & 1) != 0))
            --t;
        // The step can leave int32, which is why t is 64-bit: 2147483647.5 rounds to 2147483648
        // and is clamped back.
        return Saturate(static_cast<double>(t));
    }
    // Reached only by values beyond int32, infinities included, so Saturate settles the result
    // whatever the tie rule picks.
    double floor = std::floor(value);
    double diff = value - floor;
    double r = diff < 0.5   ? floor
               : diff > 0.5 ? floor + 1.0
                            : (std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0);
    return Saturate(r);
}
int32_t RoundHalfEven(float value) {
    return RoundHalfEven(static_cast<double>(value));
}
int32_t Truncate(double value) {
    // Drops the fraction toward zero: -2.7 gives -2.
    return Saturate(std::trunc(value));
}
int32_t Truncate(float value) {
    return Saturate(std::trunc(static_cast<double>(value)));
}

double RoundToSignificant(double value, int digits) {
    // Returned as they are, which also keeps the sign of a negative zero.
    if (!std::isfinite(value) || value == 0.0) return value;
    if (digits < 1) digits = 1;
    // 17 significant digits already identify any double, so more would change nothing.
    if (digits > 17) digits = 17;
    // printf rounds the exact binary value, ties to even; strtod reads the decimal back.
    char buf[64];
    // The precision counts digits after the point, hence digits - 1: 1234.5 at two digits prints
    // as 1.2e+03 and reads back as 1200.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    return std::strtod(buf, nullptr);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    std::string_view s = TrimSpaces(text);
    bool negative = false;
    if (!SplitSign(s, negative, false)) return std::nullopt;
    // Held in 64 bits because the sign is applied afterwards: "-2147483648" first reads as
    // 2147483648, too large for int32.
    int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Refuses trailing characters, as in "12a", and digit runs too long for int64.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<double> ParseDouble(std::string_view text) {
    std::string_view s = TrimSpaces(text);
    bool negative = false;
    if (!SplitSign(s, negative, true)) return std::nullopt;
    double value = 0.0;
    // Takes plain and exponent forms such as "1.5" and "1e3", with '.' as the decimal point in any
    // locale.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string_view s = TrimSpaces(text);
    bool negative = false;
    if (!SplitSign(s, negative, true)) return std::nullopt;
    float value = 0.0f;
    // Read directly as a float, so the text is rounded once and not first to a double.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace engine
