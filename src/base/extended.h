// 80-bit x87 extended values that come from outside (what the value-text library returns),
// told apart by their bits before anything compares or converts them. A comparison or a
// conversion of a signalling NaN, or of an encoding the x87 rejects as an operand (a
// pseudo-NaN, a pseudo-infinity, an unnormal), raises invalid-operation, which a host that
// unmasks it takes as a trap; loading and storing the ten bytes raises nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace kovask {

static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87 extended format");

// The number an extended value from outside stands for. Nothing for a NaN, quiet or
// signalling, nor for the encodings the x87 rejects; a pseudo-denormal (exponent 0 with
// the integer bit) is the number it denotes, handed back in the normal encoding of that
// number. Every other value, infinities included, comes back as it came.
inline std::optional<long double> extendedNumber(long double value) {
    constexpr std::uint64_t kIntegerBit = 1ULL << 63;
    constexpr std::uint16_t kExponentMask = 0x7FFF;
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    auto* const bytes = reinterpret_cast<unsigned char*>(&value);
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
    const std::uint16_t exponent = signAndExponent & kExponentMask;
    const bool integerBit = (significand & kIntegerBit) != 0;
    if (exponent == kExponentMask) {
        // An infinity is the integer bit alone; with more it is a NaN, without it a
        // pseudo-NaN or a pseudo-infinity.
        if (significand != kIntegerBit) return std::nullopt;
    } else if (exponent == 0) {
        if (integerBit) {
            // Exponent 0 scales like exponent 1; with exponent 1 the encoding is normal.
            const auto normal = static_cast<std::uint16_t>(signAndExponent | 1U);
            std::memcpy(bytes + sizeof significand, &normal, sizeof normal);
        }
    } else if (!integerBit) {
        return std::nullopt;  // an unnormal
    }
    return value;
}

}  // namespace kovask
