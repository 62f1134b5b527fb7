#pragma once
#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/lifecycle/Manager.h"

namespace gunworks {

// A 128-bit decimal number: a sign, a 96-bit unsigned mantissa in three 32-bit words (least
// significant first) and a scale, the number of decimal places (0 to 28). The value is
// (negative ? -1 : 1) x mantissa / 10^scale.
struct Decimal {
    bool negative = false;
    uint32_t lo = 0;
    uint32_t mid = 0;
    uint32_t hi = 0;
    uint8_t scale = 0;

    // "0.25", "-12.5", "+3": digits with one optional '.', up to 28 decimals and a mantissa that fits
    // 96 bits; nothing else. Never throws.
    static std::optional<Decimal> Parse(std::string_view text);
    mpz_class Mantissa() const;
};

// Short display of large whole numbers, a unit letter per power of 1000 (1.50K, 2.35M).
class IntMeasuring : public Manager<IntMeasuring> {
  public:
    // Registers the conversions with the console.
    void Bind(engine::Binder& b) override;

    static constexpr char unit[14] = {' ', 'K', 'M', 'G', 'T', 'P', 'E', 'Z', 'Y', 'V', 'R', 'O', 'Q', 'X'};

    // The thresholds are compared as 32-bit floats, so 999 999 968 and above already read 1.00G.
    static std::string IntConversion(int32_t num);
    // The same thresholds compared exactly; the shown value is truncated to two decimals (1999 -> 1.99K).
    static std::string Conversion(const mpz_class& n);
    // n x deci, truncated toward zero.
    static mpz_class DecimalMultiply(const mpz_class& n, const Decimal& deci);
};

}  // namespace gunworks
