// The number-format patterns and the number parsing the game's labels and inputs use.
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "fuzz/Targets.h"

namespace gunworks::fuzz {

// Eight bytes of a double (and, as their halves, a float and a date), a byte of decimals (negative
// ones too, which the formats clamp) and culture, then a pattern that is also typed text. Every
// pattern gives its text or std::invalid_argument; a fixed-point text parses back; what a parser
// takes, written again, parses to the same value.
int FuzzNumberFormat(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    uint64_t bits = 0;
    std::memcpy(&bits, data, 8);
    const double d = std::bit_cast<double>(bits);
    const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
    const auto i64 = static_cast<int64_t>(bits);
    const int decimals = static_cast<int8_t>(data[8]);
    const auto culture = static_cast<engine::Culture>(data[8] % 3);
    const std::string_view text(reinterpret_cast<const char*>(data) + 9, size - 9);

    for (const bool asFloat : {false, true}) {
        try {
            const std::string s =
                asFloat ? engine::FormatNumber(text, f, culture) : engine::FormatNumber(text, d, culture);
            if (s.empty()) Broken("a pattern gave no text");
        } catch (const std::invalid_argument&) {
        }
    }
    (void)engine::FormatMaxDecimals(d, decimals);
    (void)engine::FormatMaxDecimals(f, decimals);
    (void)engine::FormatMaxDecimals(i64, decimals);
    (void)engine::FormatPercent(d, decimals, culture);
    (void)engine::FormatPercent(f, decimals, culture);
    // A double is shown to 15 digits, and the largest ones round past the range of a double (as
    // .NET shows them too), so only those below it must parse back.
    const std::string fixedDouble = engine::FormatFixed(d, decimals),
                      fixedFloat = engine::FormatFixed(f, decimals);
    if (std::fabs(d) < 1e308 && !engine::ParseDouble(fixedDouble))
        Broken("a fixed-point text does not parse back");
    if (std::isfinite(f) && !engine::ParseDouble(fixedFloat))
        Broken("a fixed-point text does not parse back");
    (void)engine::RoundToSignificant(d, 1 + data[8] % 17);
    (void)engine::FormatMinutesSeconds(d);
    (void)engine::FormatHoursMinutesSeconds(d);
    (void)engine::RoundHalfEven(d);
    (void)engine::RoundHalfEven(f);
    (void)engine::Truncate(d);
    (void)engine::Truncate(f);
    const engine::LocalDateTime when{static_cast<int16_t>(bits),      static_cast<int8_t>(bits >> 16),
                                     static_cast<int8_t>(bits >> 24), static_cast<int8_t>(bits >> 32),
                                     static_cast<int8_t>(bits >> 40), static_cast<int8_t>(bits >> 48)};
    (void)engine::FormatShortDateTime(when, culture);
    (void)engine::FormatTime12(when, culture);
    (void)engine::CultureFromLocaleName(text);

    if (auto v = engine::ParseInt(text); v && engine::ParseInt(std::to_string(*v)) != v)
        Broken("a parsed whole number does not parse back");
    if (auto v = engine::ParseFloat(text)) {
        if (!std::isfinite(*v)) Broken("a parsed float is not finite");
        if (engine::ParseFloat(engine::FormatMaxDecimals(*v, 99)) == std::nullopt)
            Broken("a parsed float written again does not parse");
    }
    if (auto v = engine::ParseDouble(text); v && !std::isfinite(*v)) Broken("a parsed double is not finite");
    return 0;
}

}  // namespace gunworks::fuzz
