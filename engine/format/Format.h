#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace engine {

// The display patterns of the game's labels, written as .NET writes them.
//
// Rounding: a 32-bit float is first rounded to 7 significant digits (a double to 15), decided on its
// exact binary value, a tie to the even digit; the pattern then rounds that decimal text to its
// decimals with a half going away from zero. So 2.675f (exactly 2.67499995...) reads 2.675000 and
// shows as "2.68", and -0.125 shows as "-0.13". A value that rounds to zero shows without a sign.
// NaN shows as "NaN", infinities as "Infinity" and "-Infinity".

enum class Culture { Invariant, EnglishUS, Korean };
// "ko", "ko-KR", "ko_KR.UTF-8", "ko@x" -> Korean ("kok_IN" is not); "" or "C" -> Invariant; anything else ->
// EnglishUS.
Culture CultureFromLocaleName(std::string_view name);

// "{0:0.##}", "{0:0.###}", "{0:0.####}": at most `maxDecimals` decimals, no trailing zeros.
std::string FormatMaxDecimals(float value, int maxDecimals);
std::string FormatMaxDecimals(double value, int maxDecimals);
std::string FormatMaxDecimals(int64_t value, int maxDecimals);  // an integer shows as it is
inline std::string FormatMaxDecimals(int32_t value, int maxDecimals) {
    return FormatMaxDecimals(static_cast<int64_t>(value), maxDecimals);
}
// "F0", "F1", "F2": exactly `decimals` decimals, no group separators.
std::string FormatFixed(float value, int decimals);
std::string FormatFixed(double value, int decimals);
// "P0": value x 100 with `decimals` decimals, group separators, and the culture's percent pattern
// ("26%" in English and Korean, "26 %" invariant).
std::string FormatPercent(float value, int decimals, Culture culture = Culture::EnglishUS);
std::string FormatPercent(double value, int decimals, Culture culture = Culture::EnglishUS);
// A .NET numeric pattern as the game writes it: "{0:0.##}", "0.###", "{0:F1}", "F0", "P0", ...
// An unsupported pattern is a programming error and throws std::invalid_argument.
std::string FormatNumber(std::string_view pattern, double value, Culture culture = Culture::EnglishUS);
std::string FormatNumber(std::string_view pattern, float value, Culture culture = Culture::EnglishUS);

// Durations from seconds, as a .NET time span: the seconds are rounded to the millisecond (a half
// away from zero) and each field is that component of the span, two digits: "{0:mm\:ss}" shows the
// minutes within the hour (3700 s -> "01:40"), "{0:hh\:mm\:ss}" the hours within the day
// (90061 s -> "01:01:01"). A negative span shows its magnitude, NaN shows as zero, and spans beyond
// the range of a time span saturate.
std::string FormatMinutesSeconds(double seconds);
std::string FormatHoursMinutesSeconds(double seconds);
// The whole seconds those two texts are made from (the span's magnitude, rounded to the
// millisecond): equal numbers give equal texts, so a countdown can skip rewriting its label.
int64_t SpanWholeSeconds(double seconds);

// "{0:g}", short date and short time: "12/23/2026 3:05 PM" (English), "2026-12-23 오후 3:05" (Korean),
// "12/23/2026 15:05" (invariant).
std::string FormatShortDateTime(const LocalDateTime& dt, Culture culture);
// "{0:hh:mm tt}": two-digit twelve-hour time and the designator: "03:05 PM", "03:05 오후".
std::string FormatTime12(const LocalDateTime& dt, Culture culture);

}  // namespace engine
