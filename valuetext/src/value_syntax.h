// Reading a value text (the syntax is set out in valuetext/README.md) into its
// decimal number, without yet asking whether the number fits a double.
#pragma once

#include <optional>
#include <string_view>

#include "decimal_number.h"

namespace pelmorad {

// The number the text spells, reduced; nothing when the text breaks the syntax.
std::optional<DecimalNumber> ParseValueText(std::u16string_view text) noexcept;

// The value of a text: parsed and scaled, nothing when either step refuses it.
std::optional<long double> ValueOfText(std::u16string_view text) noexcept;

}  // namespace pelmorad
