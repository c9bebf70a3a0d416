// Checking and normalising the parameter values a user typed.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kovask {

// Reads the value list in the host's buffer (at most `capacity` units), applies the rules
// of `kind` value by value, and writes the list back under the same capacity. Runs under
// PluginLock; reports a missing value-text function to the host and gives up. Its work
// area and list are memory of the call of `frame`.
void checkParameterValues(platform::UnwindFrame& frame, char16_t* buffer, std::int32_t capacity, std::uint32_t kind,
                          std::uint16_t language);

}  // namespace kovask
