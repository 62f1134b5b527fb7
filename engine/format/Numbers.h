#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Float-to-int conversions, each saying which rounding it is. Both saturate at the int32_t range
// (an out-of-range cast is undefined behaviour) and turn NaN into 0.
int32_t RoundHalfEven(double value);  // nearest integer, a half to the even neighbour: 2.5 -> 2, 3.5 -> 4
int32_t RoundHalfEven(float value);
int32_t Truncate(double value);  // toward zero: -1.9 -> -1
int32_t Truncate(float value);

// `value` rounded to `digits` significant decimal digits (1 to 17), as the nearest double. The rounding
// is decided on the exact binary value, a tie (rare: the value must be exactly halfway) to the even
// digit. A 32-bit float is shown with 7 digits, a double with 15, before any display pattern applies.
double RoundToSignificant(double value, int digits);
inline double RoundToSignificant(float value, int digits) {
    return RoundToSignificant(static_cast<double>(value), digits);
}

// Parsing of typed or stored text; never throws. Accepted: optional ASCII spaces around the number,
// one leading '+' or '-', decimal digits (ParseFloat also a '.' fraction and an exponent). Rejected:
// empty text, other characters, group separators, values outside the type's range, inf and nan.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
