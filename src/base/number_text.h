// The two number conversions of typed texts: the integer of a position and the decimal
// number of a time. Both are strict: what is not a number in the plain form fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kovask {

// Optional leading blanks, an optional sign, then decimal digits and nothing after
// them. A value outside the signed 32-bit range does not convert.
std::optional<std::int32_t> parseInteger(std::u16string_view text);

// Optional leading and trailing blanks, an optional sign, digits with an optional
// fraction after `separator`, an optional exponent. No hexadecimal, infinity or NaN
// spellings; a value beyond the double range does not convert.
std::optional<double> parseDecimal(std::u16string_view text, char16_t separator);

}  // namespace kovask
