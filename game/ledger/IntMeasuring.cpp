/*
 * Turns large whole numbers into short texts with a unit letter, and multiplies them by exact
 * decimals. Both conversions climb the powers of 1000 until the number falls below the next one,
 * then divide by the current power and append its letter from unit. Parse and Mantissa are
 * opposites: one splits a number into three 32-bit words, the other joins them again for
 * DecimalMultiply. No state is kept between calls.
 */
#include "game/ledger/IntMeasuring.h"

#include <cmath>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/layout/Binder.h"

namespace gunworks {

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    Decimal d;
    size_t i = 0;
    if (text[0] == '+' || text[0] == '-') {
        d.negative = text[0] == '-';
        ++i;
    }
    std::string digits;
    bool point = false;
    int scale = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (point) ++scale;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point leaves no digits and is refused, while "5." passes with scale 0.
    // Trailing zeros count towards the scale. "0.25" gives the digits 025, so mantissa 25 and
    // scale 2.
    if (digits.empty() || scale > 28) return std::nullopt;
    mpz_class m(digits, 10);
    if (mpz_sizeinbase(m.get_mpz_t(), 2) > 96) return std::nullopt;
    mpz_class word = m & mpz_class(0xFFFFFFFFu);
    d.lo = static_cast<uint32_t>(word.get_ui());
    word = (m >> 32) & mpz_class(0xFFFFFFFFu);
    d.mid = static_cast<uint32_t>(word.get_ui());
    word = m >> 64;
    d.hi = static_cast<uint32_t>(word.get_ui());
    d.scale = static_cast<uint8_t>(scale);
    return d;
}

mpz_class Decimal::Mantissa() const {
    mpz_class m = hi;
    m <<= 32;
    m += mid;
    m <<= 32;
    m += lo;
    return m;
}

// A negative number is below the first limit, so it is written in full: -5000 stays "-5000", while
// 1500 becomes "1.50K".
std::string IntMeasuring::IntConversion(int32_t num) {
    const float value = static_cast<float>(num);
    for (int k = 0; k < 14; ++k) {
        // A 32-bit float power, as the thresholds have always been compared; 1000^14 is infinite.
        const float limit = static_cast<float>(std::pow(1000.0, k + 1));
        if (value < limit) {
            if (k == 0) return std::to_string(num);
            const float power = static_cast<float>(std::pow(1000.0, k));
            return engine::FormatFixed(value / power, 2) + unit[k];
        }
    }
    return "MAX";
}

std::string IntMeasuring::Conversion(const mpz_class& n) {
    mpz_class limit = 1000;
    mpz_class power = 1;
    for (int k = 0; k < 14; ++k) {
        if (n < limit) {
            if (k == 0) return n.get_str();
            // Multiplying by 100 before the division keeps two decimals: 1999 * 100 / 1000 is 199,
            // shown as 1.99K.
            mpz_class scaled = n * 100;
            mpz_tdiv_q(scaled.get_mpz_t(), scaled.get_mpz_t(), power.get_mpz_t());
            // Below 100 000, so the float holds it exactly.
            const float hundredths = static_cast<float>(scaled.get_si());
            return engine::FormatFixed(hundredths / 100.0f, 2) + unit[k];
        }
        // At the top of each round power is 1000^k and limit is 1000^(k+1); power must take the
        // old limit before it grows.
        power = limit;
        limit *= 1000;
    }
    return "MAX";
}

mpz_class IntMeasuring::DecimalMultiply(const mpz_class& n, const Decimal& deci) {
    // The whole product is formed before the one division, so precision is lost only once: 7 x
    // 0.25 is 175 / 100, which gives 1.
    mpz_class product = n * deci.Mantissa();
    if (deci.negative) product = -product;
    mpz_class divisor;
    mpz_ui_pow_ui(divisor.get_mpz_t(), 10, deci.scale);
    mpz_class result;
    mpz_tdiv_q(result.get_mpz_t(), product.get_mpz_t(), divisor.get_mpz_t());
    return result;
}

void IntMeasuring::Bind(engine::Binder& b) {
    b.Console()
        .Operation("IntConversion", [](int32_t num) { return IntConversion(num); })
        .Operation("Conversion", [](std::string digits) {
            mpz_class n;
            // set_str returns 0 on success; text that is not a decimal integer yields an empty
            // string.
            return n.set_str(digits, 10) == 0 ? Conversion(n) : std::string();
        });
}

}  // namespace gunworks
