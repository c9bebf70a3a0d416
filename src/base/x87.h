// The two numbers the listing hands the host, as the ten bytes of the x87 extended
// format: written byte for byte, since a long double store writes 12 or 16 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace kovask {

inline constexpr std::array<std::uint8_t, 10> kExtendedMinusOne = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF};
inline constexpr std::array<std::uint8_t, 10> kExtendedZero = {};

inline void writeExtended(void* target, const std::array<std::uint8_t, 10>& value) {
    std::memcpy(target, value.data(), value.size());
}

}  // namespace kovask
