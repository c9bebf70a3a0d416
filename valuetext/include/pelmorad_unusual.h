// The unusual variant (pelmorad_unusual): a value-text library that hands back what no
// well-behaved one does. For the texts below StrVumToFloat returns the x87 extended
// encoding given, bit for bit, and StrToStrVum takes the text as its own normal form; for
// kFillText StrToStrVum fills the whole buffer and writes no NUL. Every other text reads
// as in pelmorad. Shared by the library and the tests that drive a caller with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pelmorad {

// An x87 extended value as its ten bytes: the 64-bit significand, whose top bit is the
// explicit integer bit, then the sign and the 15-bit biased exponent.
struct ExtendedPattern {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
};

struct UnusualValue {
    const char16_t* text;  // at most 16 units, so that it fits a component's parameter text
    ExtendedPattern value;
};

// Encodings the x87 rejects as operands (invalid-operation when compared or converted),
// beside the NaNs it accepts and a signalling one, which it does not.
inline constexpr UnusualValue kSignallingNaN{u"snan", {0xA000000000000000, 0x7FFF}};
inline constexpr UnusualValue kNegativeSignallingNaN{u"-snan", {0x8000000000000001, 0xFFFF}};
inline constexpr UnusualValue kQuietNaN{u"qnan", {0xC000000000000000, 0xFFFF}};
inline constexpr UnusualValue kPseudoNaN{u"pseudo-nan", {0x4000000000000001, 0x7FFF}};
inline constexpr UnusualValue kPseudoInfinity{u"pseudo-inf", {0x0000000000000000, 0x7FFF}};
inline constexpr UnusualValue kNegativePseudoInfinity{u"-pseudo-inf", {0x0000000000000000, 0xFFFF}};
// Exponent 0x3FFF without the integer bit: 0.5 if the integer bit were implied.
inline constexpr UnusualValue kUnnormal{u"unnormal", {0x4000000000000000, 0x3FFF}};
inline constexpr UnusualValue kPseudoZero{u"pseudo-zero", {0x0000000000000000, 0x4000}};
// Exponent 0 with the integer bit: the x87 reads it as 2^-16382, the smallest normal value.
inline constexpr UnusualValue kPseudoDenormal{u"pseudo-denormal", {0x8000000000000000, 0x0000}};
inline constexpr UnusualValue kNegativePseudoDenormal{u"-pseudo-denormal", {0x8000000000000001, 0x8000}};

// Values a well-formed library may give too, at and past the ends of the double range.
inline constexpr UnusualValue kInfinity{u"inf", {0x8000000000000000, 0x7FFF}};
inline constexpr UnusualValue kMinusInfinity{u"-inf", {0x8000000000000000, 0xFFFF}};
// The largest extended value that rounds to the largest double, and its negative.
inline constexpr UnusualValue kBelowTheEdge{u"below-edge", {0xFFFFFFFFFFFFFBFF, 0x43FE}};
inline constexpr UnusualValue kNegativeBelowTheEdge{u"-below-edge", {0xFFFFFFFFFFFFFBFF, 0xC3FE}};
// Halfway between the largest double and 2^1024: it rounds to infinity. And 2^12289.
inline constexpr UnusualValue kTheEdge{u"edge", {0xFFFFFFFFFFFFFC00, 0x43FE}};
inline constexpr UnusualValue kTheNegativeEdge{u"-edge", {0xFFFFFFFFFFFFFC00, 0xC3FE}};
inline constexpr UnusualValue kBeyondTheDoubleRange{u"beyond-range", {0x8000000000000000, 0x7000}};

inline constexpr UnusualValue kUnusualValues[] = {
    kSignallingNaN,        kNegativeSignallingNaN,  kQuietNaN, kPseudoNaN,
    kPseudoInfinity,       kNegativePseudoInfinity, kUnnormal, kPseudoZero,
    kPseudoDenormal,       kNegativePseudoDenormal, kInfinity, kMinusInfinity,
    kBelowTheEdge,         kNegativeBelowTheEdge,   kTheEdge,  kTheNegativeEdge,
    kBeyondTheDoubleRange,
};

// StrToStrVum fills every unit of the buffer with '0' and leaves no NUL; StrVumToFloat
// reads the zeros, cut anywhere, as 0. The variant's export
// `uint32_t PelmoradLastTextLength()` tells how many units StrVumToFloat read before the
// NUL, the last time it was called.
inline constexpr std::u16string_view kFillText = u"fill";

inline const UnusualValue* FindUnusualValue(std::u16string_view text) {
    for (const UnusualValue& unusual : kUnusualValues) {
        if (text == unusual.text) return &unusual;
    }
    return nullptr;
}

}  // namespace pelmorad
