// Arithmetic on counts, capacities, slots and element numbers, checked for overflow:
// signed 32-bit for counts and capacities, unsigned 16-bit for slots and numbers.
#pragma once

#include <cstdint>

#include "base/errors.h"

namespace kovask {

inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw OverflowError();
    return sum;
}

inline std::int32_t checkedSub(std::int32_t a, std::int32_t b) {
    std::int32_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) throw OverflowError();
    return difference;
}

inline std::int32_t checkedMul(std::int32_t a, std::int32_t b) {
    std::int32_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw OverflowError();
    return product;
}

// The next slot or element number; passing 65535 is an overflow.
inline std::uint16_t checkedNext16(std::uint16_t value) {
    if (value == UINT16_MAX) throw OverflowError();
    return static_cast<std::uint16_t>(value + 1);
}

// The number of units a text written into a host buffer may hold: capacity - 1.
// The most negative capacity overflows; any other capacity below 1 is a range error.
inline std::int32_t textLimit(std::int32_t capacity) {
    const std::int32_t limit = checkedSub(capacity, 1);
    if (limit < 0) throw RangeError();
    return limit;
}

}  // namespace kovask
