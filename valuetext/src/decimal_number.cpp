// From decimal number to value: a first approximation scaled in long double (powers
// up to 10^27 are exact in its 64-bit significand, larger ones go in steps of 10^27),
// then the exact nearest double. No operation here can overflow or divide by zero:
// a host may run with those x87 traps unmasked.
#include "decimal_number.h"

#include <array>
#include <cfloat>

#include "nearest_double.h"

namespace pelmorad {
namespace {

constexpr std::array<long double, 28> kExactPowers = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kLargestExact = 27;

// 10^n for 0 <= n <= about 350, well inside the long double range.
long double PowerOfTen(std::int64_t n) noexcept {
    long double power = 1.0L;
    while (n > kLargestExact) {
        power *= kExactPowers[kLargestExact];
        n -= kLargestExact;
    }
    return power * kExactPowers[static_cast<std::size_t>(n)];
}

int DigitCount(std::uint64_t digits) noexcept {
    int count = 1;
    while (digits >= 10) {
        digits /= 10;
        ++count;
    }
    return count;
}

}  // namespace

DecimalNumber Reduced(DecimalNumber number) noexcept {
    if (number.digits == 0) return {};
    while (number.digits % 10 == 0) {
        number.digits /= 10;
        ++number.exponent;
    }
    return number;
}

std::optional<long double> ScaledValue(const DecimalNumber& number) noexcept {
    if (number.digits == 0) return 0.0L;
    // The power of ten of the leading digit decides the range before any arithmetic,
    // so that the scaling below stays far from the long double limits.
    const std::int64_t leading = number.exponent + DigitCount(number.digits) - 1;
    if (leading > DBL_MAX_10_EXP || leading < DBL_MIN_10_EXP - 1) return std::nullopt;

    const auto digits = static_cast<long double>(number.digits);
    const long double approximate =
        number.exponent >= 0 ? digits * PowerOfTen(number.exponent) : digits / PowerOfTen(-number.exponent);
    // Narrowed only inside the double range, where the conversion cannot overflow.
    double guess = DBL_MAX;
    if (approximate < static_cast<long double>(DBL_MIN)) {
        guess = DBL_MIN;
    } else if (approximate < static_cast<long double>(DBL_MAX)) {
        guess = static_cast<double>(approximate);
    }
    const std::optional<double> magnitude = NearestNormalDouble(number.digits, number.exponent, guess);
    if (!magnitude) return std::nullopt;
    return number.negative ? -static_cast<long double>(*magnitude) : static_cast<long double>(*magnitude);
}

}  // namespace pelmorad
