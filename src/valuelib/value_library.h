// The two functions of the value-text library, looked up by name in ValueLibrary at
// every call that uses them (never cached: the host may load another library).
#pragma once

#include <cstdint>

#include "platform/abi.h"

namespace kovask {

// The number a NUL-terminated value text stands for, as x87 extended; NaN for none.
using StrVumToFloatFn = long double(KOVASK_CALL*)(const char16_t* text);
// Rewrites the text in place into its normal form; nonzero when it is not a value.
using StrToStrVumFn = std::uint8_t(KOVASK_CALL*)(char16_t* buffer, std::int32_t capacity);

StrVumToFloatFn findStrVumToFloat();
StrToStrVumFn findStrToStrVum();

}  // namespace kovask
