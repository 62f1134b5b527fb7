/*
 * Turns numbers, durations and calendar times into display text. Finite numbers take one path:
 * ToDecimal makes a digit string, RoundDecimals cuts it to the wanted decimals and Render writes
 * it out, while infinities and NaN leave early through NonFinite. Render does no rounding itself,
 * so it must come after RoundDecimals. FormatNumber reads a pattern and dispatches to the same
 * public functions that callers can use directly. Durations become whole milliseconds before they
 * are split, so the texts and SpanWholeSeconds agree on where a second begins.
 */
#include "engine/format/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// A decimal number as digits: value = 0.d[0]d[1]... x 10^point, no trailing zeros; empty = zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Counts the digits before the decimal point and goes negative for small values: 1234.5 is
    // "12345" with point 4, 0.05 is "5" with point -1.
    int point = 0;
};

// Brings a number to its one normal form. The point is counted from the front, so dropping digits
// at the back leaves the value alone. Zero becomes empty digits, point 0 and no sign, which is why
// -0.0 or a small negative rounded away prints without a minus.
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.point = 0;
    }
}

// The value rounded to `significant` digits from its exact binary value (printf rounds exactly,
// ties to even).
Decimal ToDecimal(double value, int significant) {
    Decimal d;
    d.negative = std::signbit(value);
    // to_chars writes what printf's "%.*e" writes (correctly rounded, the C locale), several times faster.
    char buf[64];
    // Scientific form has one digit before the point, hence `significant - 1` after it. The value
    // must be finite: "inf" and "nan" carry no exponent for the parsing below.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                   significant - 1);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a '+' is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    // Scientific notation puts the point after the first digit and Decimal puts it before, so
    // 2.5e+00 becomes "25" with point 1.
    d.point = exponent + 1;
    StripTrailingZeros(d);
    return d;
}

Decimal ToDecimal(int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit in the signed type.
    uint64_t mag = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.digits = std::to_string(mag);
    d.point = static_cast<int>(d.digits.size());
    StripTrailingZeros(d);
    return d;
}

// Keeps `decimals` digits after the point; the first dropped digit >= 5 rounds the magnitude up.
void RoundDecimals(Decimal& d, int decimals) {
    // The number of leading digits that survive. Having no more digits than that means there is
    // nothing to round.
    int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first dropped place lies ahead of the first stored digit and is therefore 0, so the
    // result is zero: 0.004 to one decimal has point -2 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        StripTrailingZeros(d);
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        // Carries through trailing nines. 9.96 to one decimal keeps "99" and rounds up: both nines
        // turn to 0, a 1 goes in front and the point moves from 1 to 2, giving 10. With keep 0 the
        // loop is skipped and the same insertion turns 0.05 into 0.1.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    StripTrailingZeros(d);
}

// Writes an already rounded decimal with between minDecimals and maxDecimals decimals.
std::string Render(const Decimal& d, int minDecimals, int maxDecimals, bool group) {
    std::string intPart;
    // Digits were stripped of trailing zeros, so places before the point may have to be refilled:
    // "12" with point 4 is written 1200.
    for (int i = 0; i < d.point; ++i)
        intPart += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
    if (intPart.empty()) intPart = "0";
    if (group && intPart.size() > 3) {
        std::string grouped;
        size_t lead = intPart.size() % 3;
        for (size_t i = 0; i < intPart.size(); ++i) {
            if (i > 0 && (i - lead) % 3 == 0) grouped += ',';
            grouped += intPart[i];
        }
        intPart = std::move(grouped);
    }
    std::string frac;
    for (int i = 0; i < maxDecimals; ++i) {
        int idx = d.point + i;
        if (idx >= static_cast<int>(d.digits.size())) break;
        // A negative index is a place between the decimal point and the first stored digit: "5"
        // with point -1 gives "05".
        frac += idx < 0 ? '0' : d.digits[static_cast<size_t>(idx)];
    }
    while (static_cast<int>(frac.size()) > minDecimals && !frac.empty() && frac.back() == '0')
        frac.pop_back();
    while (static_cast<int>(frac.size()) < minDecimals) frac += '0';
    std::string out = d.negative ? "-" : "";
    out += intPart;
    if (!frac.empty()) out += "." + frac;
    return out;
}

const char* NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

int ClampDecimals(int decimals) {
    return std::clamp(decimals, 0, 99);
}

std::string MaxDecimals(Decimal d, int maxDecimals) {
    maxDecimals = ClampDecimals(maxDecimals);
    RoundDecimals(d, maxDecimals);
    return Render(d, 0, maxDecimals, false);
}

std::string Fixed(Decimal d, int decimals) {
    decimals = ClampDecimals(decimals);
    RoundDecimals(d, decimals);
    return Render(d, decimals, decimals, false);
}

std::string Percent(Decimal d, int decimals, Culture culture) {
    decimals = ClampDecimals(decimals);
    // Moving the point multiplies by 100 without floating-point error, and before rounding, so
    // 0.125 with no decimals becomes 12.5 and then "13%". Zero is left out because a point of 2
    // with no digits would print as "00".
    if (!d.digits.empty()) d.point += 2;
    RoundDecimals(d, decimals);
    // Read after rounding, which clears the sign of a value that became zero: -0.001 with no
    // decimals shows "0%".
    bool negative = d.negative;
    d.negative = false;
    std::string n = Render(d, decimals, decimals, true);
    const char* sep = culture == Culture::Invariant ? " " : "";
    return fmt::format("{}{}{}%", negative ? "-" : "", n, sep);
}

// Rounding to this many digits first hides binary noise: 0.1f to nine decimals shows "0.1", not
// "0.100000001".
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// Parses "{0:X}" or "X" into X.
std::string_view PatternBody(std::string_view pattern) {
    // The result is a view into the caller's pattern and must not outlive it.
    if (pattern.size() >= 4 && pattern.substr(0, 3) == "{0:" && pattern.back() == '}')
        return pattern.substr(3, pattern.size() - 4);
    return pattern;
}

// Being a template keeps a float a float, so the overloads called below round it to 7 digits and
// not to 15.
template <typename Value>
std::string FormatPattern(std::string_view pattern, Value value, Culture culture) {
    std::string_view body = PatternBody(pattern);
    if (body.size() >= 2 && (body[0] == 'F' || body[0] == 'f' || body[0] == 'P' || body[0] == 'p') &&
        std::all_of(body.begin() + 1, body.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        body.size() <= 3) {
        // The checks above leave one or two digits, so stoi can neither fail nor overflow. A bare
        // "F" or "P" matches nothing and throws at the end.
        int decimals = std::stoi(std::string(body.substr(1)));
        return body[0] == 'F' || body[0] == 'f' ? FormatFixed(value, decimals)
                                                : FormatPercent(value, decimals, culture);
    }
    if (body == "0") return FormatMaxDecimals(value, 0);
    if (body.size() >= 3 && body.substr(0, 2) == "0." &&
        std::all_of(body.begin() + 2, body.end(), [](char c) { return c == '#'; }))
        return FormatMaxDecimals(value, static_cast<int>(body.size()) - 2);
    throw std::invalid_argument("unsupported number pattern: " + std::string(pattern));
}

// Milliseconds of a .NET time span made from seconds; saturates where the span would overflow.
int64_t SpanMilliseconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    // The cast below truncates toward zero, so adding a half with the value's own sign rounds
    // halves away from zero: 0.0625 s is 62.5 ms and becomes 63, and -0.0625 s becomes -63.
    double ms = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    constexpr double kMax = 922337203685477.0;  // the largest span, in milliseconds
    // Saturating before the cast matters because converting an out-of-range double to an integer
    // is undefined. The limits are symmetric, so callers can negate the result without overflow.
    if (ms >= kMax) return static_cast<int64_t>(kMax);
    if (ms <= -kMax) return -static_cast<int64_t>(kMax);
    return static_cast<int64_t>(ms);
}

struct SpanParts {
    int hours, minutes, seconds;
};

// Splits the rounded milliseconds, then drops the fraction: 59.9996 s rounds to 60000 ms and reads
// as one minute, while 59.9 s stays at 59 seconds. Whole days are discarded, so 100000 s gives 3 h
// 46 min 40 s.
SpanParts SpanComponents(double seconds) {
    int64_t ms = SpanMilliseconds(seconds);
    if (ms < 0) ms = -ms;
    int64_t total = ms / 1000;
    return {static_cast<int>(total / 3600 % 24), static_cast<int>(total / 60 % 60),
            static_cast<int>(total % 60)};
}

const char* Designator(int hour, Culture culture) {
    bool pm = hour >= 12;
    if (culture == Culture::Korean) return pm ? "오후" : "오전";
    return pm ? "PM" : "AM";
}

// Hours 0 and 12 both give 12, and 15 gives 3. The extra +12 keeps a negative remainder in range,
// so -1 gives 11.
int Hour12(int hour) {
    int h = ((hour % 12) + 12) % 12;
    return h == 0 ? 12 : h;
}

}  // namespace

Culture CultureFromLocaleName(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX") return Culture::Invariant;
    // "ko" alone or before a region, codeset or modifier; "kok_IN" (Konkani) and "kos_FM" are other
    // languages.
    if (name.size() >= 2 && (name[0] == 'k' || name[0] == 'K') && (name[1] == 'o' || name[1] == 'O') &&
        (name.size() == 2 || name[2] == '-' || name[2] == '_' || name[2] == '.' || name[2] == '@'))
        return Culture::Korean;
    return Culture::EnglishUS;
}

std::string FormatMaxDecimals(float value, int maxDecimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    return MaxDecimals(ToDecimal(static_cast<double>(value), kFloatDigits), maxDecimals);
}
std::string FormatMaxDecimals(double value, int maxDecimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    return MaxDecimals(ToDecimal(value, kDoubleDigits), maxDecimals);
}
std::string FormatMaxDecimals(int64_t value, int maxDecimals) {
    return MaxDecimals(ToDecimal(value), maxDecimals);
}

std::string FormatFixed(float value, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    return Fixed(ToDecimal(static_cast<double>(value), kFloatDigits), decimals);
}
std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    return Fixed(ToDecimal(value, kDoubleDigits), decimals);
}

std::string FormatPercent(float value, int decimals, Culture culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    return Percent(ToDecimal(static_cast<double>(value), kFloatDigits), decimals, culture);
}
std::string FormatPercent(double value, int decimals, Culture culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    return Percent(ToDecimal(value, kDoubleDigits), decimals, culture);
}

std::string FormatNumber(std::string_view pattern, double value, Culture culture) {
    return FormatPattern(pattern, value, culture);
}
std::string FormatNumber(std::string_view pattern, float value, Culture culture) {
    return FormatPattern(pattern, value, culture);
}

// Shares its rounding with SpanComponents, so it changes exactly when the displayed second does.
// Different results can still share a text: 10 and 3610 both show "00:10" in minutes and seconds.
int64_t SpanWholeSeconds(double seconds) {
    const int64_t ms = SpanMilliseconds(seconds);
    return (ms < 0 ? -ms : ms) / 1000;
}

std::string FormatMinutesSeconds(double seconds) {
    SpanParts p = SpanComponents(seconds);
    return fmt::format("{:02}:{:02}", p.minutes, p.seconds);
}

std::string FormatHoursMinutesSeconds(double seconds) {
    SpanParts p = SpanComponents(seconds);
    return fmt::format("{:02}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
}

std::string FormatShortDateTime(const LocalDateTime& dt, Culture culture) {
    switch (culture) {
        case Culture::Korean:
            return fmt::format("{:04}-{:02}-{:02} {} {}:{:02}", dt.year, dt.month, dt.day,
                               Designator(dt.hour, culture), Hour12(dt.hour), dt.minute);
        case Culture::EnglishUS:
            return fmt::format("{}/{}/{:04} {}:{:02} {}", dt.month, dt.day, dt.year, Hour12(dt.hour),
                               dt.minute, Designator(dt.hour, culture));
        case Culture::Invariant:
            // Leaves the switch for the 24-hour form below, which needs no designator.
            break;
    }
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}", dt.month, dt.day, dt.year, dt.hour, dt.minute);
}

// The designator comes last in every culture here, unlike FormatShortDateTime, which puts the
// Korean one before the time.
std::string FormatTime12(const LocalDateTime& dt, Culture culture) {
    return fmt::format("{:02}:{:02} {}", Hour12(dt.hour), dt.minute, Designator(dt.hour, culture));
}

}  // namespace engine
