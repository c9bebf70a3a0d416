// A value text's number before it becomes a float: an integer and a power of ten.
// Every spelling of one value (1.5k, 1500, 1500e0) reduces to the same pair, and the
// pair is rounded exactly, so they all give the same float every time.
#pragma once

#include <cstdint>
#include <optional>

namespace pelmorad {

struct DecimalNumber {
    bool negative = false;
    std::uint64_t digits = 0;   // at most 19 decimal digits, no trailing zero unless 0
    std::int64_t exponent = 0;  // value = (negative ? -1 : 1) * digits * 10^exponent
};

// Drops trailing zeros of digits into the exponent, and the sign of zero.
DecimalNumber Reduced(DecimalNumber number) noexcept;

// The value rounded to the nearest double, widened to x87 extended; nothing when that
// double would be infinite or, for a nonzero value, smaller than DBL_MIN.
std::optional<long double> ScaledValue(const DecimalNumber& number) noexcept;

}  // namespace pelmorad
