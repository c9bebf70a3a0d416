// Doubles handled as their bit patterns. A host that runs with floating-point traps
// unmasked takes an invalid-operation trap when a signalling NaN is loaded, so values
// that only pass through are never loaded, and a NaN is recognised by its bits.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kovask {

inline constexpr std::uint64_t kExponentMask = 0x7FF0000000000000ULL;
inline constexpr std::uint64_t kFractionMask = 0x000FFFFFFFFFFFFFULL;
inline constexpr std::uint64_t kQuietBit = 0x0008000000000000ULL;

constexpr bool isNaNBits(std::uint64_t bits) {
    return (bits & kExponentMask) == kExponentMask && (bits & kFractionMask) != 0;
}

constexpr std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

// Halfway between the largest double and 2^1024: from here on a value rounds to infinity;
// below it, to a finite double (the largest one, above that double itself).
inline constexpr long double kDoubleOverflowEdge = 0x1.fffffffffffff8p+1023L;

// A number from the value-text library (one that extendedNumber let through) narrowed to
// double without a trap: a value that would round beyond the double range becomes an
// infinity of its sign, as the rounding would make it, and everything else is converted
// as usual.
inline double narrowToDouble(long double value) {
    if (value >= kDoubleOverflowEdge) return std::numeric_limits<double>::infinity();
    if (value <= -kDoubleOverflowEdge) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(value);
}

// 1 - x computed in extended precision and stored as double. A NaN gives its own quiet
// form, as the arithmetic would, without raising.
inline std::uint64_t oneMinusBits(std::uint64_t xBits) {
    if (isNaNBits(xBits)) return xBits | kQuietBit;
    const long double difference = 1.0L - static_cast<long double>(std::bit_cast<double>(xBits));
    return bitsOf(narrowToDouble(difference));
}

}  // namespace kovask
