// The parameter schema a host's property editor reads: label, type and default, unit,
// for each parameter of a kind in order.
#pragma once

#include <cstdint>

namespace kovask {

// Writes the schema of `kind` in CurrentLanguage into the host's buffer. A kind the
// library does not have leaves the buffer as it was; a capacity below 1 is an error.
void writeSchema(char16_t* buffer, std::int32_t capacity, std::uint32_t kind);

}  // namespace kovask
