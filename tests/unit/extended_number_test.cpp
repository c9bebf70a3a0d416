// Telling an 80-bit value from outside by its bits: the encodings of the stand-in
// library's unusual variant and the ordinary ones around them. The comparisons here run
// with the usual masked setting, so they may load what the plug-in must not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/extended.h"
#include "pelmorad_unusual.h"

namespace {

using pelmorad::ExtendedPattern;

long double extendedOf(ExtendedPattern pattern) {
    long double value = 0;
    std::memcpy(&value, &pattern.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &pattern.signAndExponent, 2);
    return value;
}

ExtendedPattern patternOf(long double value) {
    ExtendedPattern pattern{};
    std::memcpy(&pattern.significand, &value, 8);
    std::memcpy(&pattern.signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    return pattern;
}

std::string hex(ExtendedPattern pattern) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X %016llX", pattern.signAndExponent,
                  static_cast<unsigned long long>(pattern.significand));
    return text;
}

// A pattern and what it stands for: nothing, or the encoding of its number.
struct Case {
    ExtendedPattern pattern;
    std::optional<ExtendedPattern> number;
};

constexpr ExtendedPattern kOne{0x8000000000000000, 0x3FFF};

const Case kCases[] = {
    {.pattern = pelmorad::kSignallingNaN.value, .number = std::nullopt},
    {.pattern = pelmorad::kNegativeSignallingNaN.value, .number = std::nullopt},
    {.pattern = pelmorad::kQuietNaN.value, .number = std::nullopt},
    {.pattern = {0xC000000000000000, 0x7FFF}, .number = std::nullopt},
    {.pattern = pelmorad::kPseudoNaN.value, .number = std::nullopt},
    {.pattern = {0x7FFFFFFFFFFFFFFF, 0xFFFF}, .number = std::nullopt},
    {.pattern = pelmorad::kPseudoInfinity.value, .number = std::nullopt},
    {.pattern = pelmorad::kNegativePseudoInfinity.value, .number = std::nullopt},
    {.pattern = pelmorad::kUnnormal.value, .number = std::nullopt},
    {.pattern = {0x7FFFFFFFFFFFFFFF, 0x7FFE}, .number = std::nullopt},
    {.pattern = {0x0000000000000001, 0x8001}, .number = std::nullopt},
    {.pattern = pelmorad::kPseudoZero.value, .number = std::nullopt},
    // A pseudo-denormal is the number of exponent 1, where the integer bit is in place.
    {.pattern = pelmorad::kPseudoDenormal.value, .number = ExtendedPattern{0x8000000000000000, 0x0001}},
    {.pattern = pelmorad::kNegativePseudoDenormal.value, .number = ExtendedPattern{0x8000000000000001, 0x8001}},
    {.pattern = {0xFFFFFFFFFFFFFFFF, 0x0000}, .number = ExtendedPattern{0xFFFFFFFFFFFFFFFF, 0x0001}},
    // Everything else comes back as it came.
    {.pattern = {0, 0x0000}, .number = ExtendedPattern{0, 0x0000}},
    {.pattern = {0, 0x8000}, .number = ExtendedPattern{0, 0x8000}},
    {.pattern = {0x0000000000000001, 0x0000}, .number = ExtendedPattern{0x0000000000000001, 0x0000}},
    {.pattern = {0x7FFFFFFFFFFFFFFF, 0x8000}, .number = ExtendedPattern{0x7FFFFFFFFFFFFFFF, 0x8000}},
    {.pattern = kOne, .number = kOne},
    {.pattern = {0xFFFFFFFFFFFFFFFF, 0x7FFE}, .number = ExtendedPattern{0xFFFFFFFFFFFFFFFF, 0x7FFE}},
    {.pattern = pelmorad::kInfinity.value, .number = pelmorad::kInfinity.value},
    {.pattern = pelmorad::kMinusInfinity.value, .number = pelmorad::kMinusInfinity.value},
    {.pattern = pelmorad::kTheEdge.value, .number = pelmorad::kTheEdge.value},
    {.pattern = pelmorad::kNegativeBelowTheEdge.value, .number = pelmorad::kNegativeBelowTheEdge.value},
    {.pattern = pelmorad::kBeyondTheDoubleRange.value, .number = pelmorad::kBeyondTheDoubleRange.value},
};

}  // namespace

TEST(ExtendedNumber, IsToldByTheBitsAndAPseudoDenormalBecomesItsNormalEncoding) {
    for (const Case& c : kCases) {
        const std::optional<long double> number = kovask::extendedNumber(extendedOf(c.pattern));
        ASSERT_EQ(number.has_value(), c.number.has_value()) << hex(c.pattern);
        if (number) {
            EXPECT_EQ(hex(patternOf(*number)), hex(*c.number)) << hex(c.pattern);
        }
    }
}

TEST(ExtendedNumber, APseudoDenormalIsTheNumberItDenotes) {
    // As the x87 reads it: 2^-16382, of either sign, and just below 2^-16381.
    EXPECT_EQ(*kovask::extendedNumber(extendedOf(pelmorad::kPseudoDenormal.value)), 0x1p-16382L);
    EXPECT_EQ(*kovask::extendedNumber(extendedOf({0x8000000000000000, 0x8000})), -0x1p-16382L);
    EXPECT_EQ(*kovask::extendedNumber(extendedOf({0xFFFFFFFFFFFFFFFF, 0x0000})), 0x1p-16381L - 0x1p-16445L);
}
