// The interface of pelmorad, the value-text library that the host loads beside the
// plug-in: two functions the plug-in looks up by name, and two counters for tests.
// The build defines KOVASK_STDCALL (__stdcall for Windows, empty natively) and
// PELMORAD_EXPORT (what makes a name visible outside a native shared object).
#pragma once

#include <cstdint>

extern "C" {

// The number a NUL-terminated UTF-16 value text stands for; a quiet NaN for none.
PELMORAD_EXPORT long double KOVASK_STDCALL StrVumToFloat(const char16_t* text);

// Rewrites the value text in buffer (capacity units, NUL included) into its normal
// form. Nonzero when the text is no value or its normal form does not fit.
PELMORAD_EXPORT std::uint8_t KOVASK_STDCALL StrToStrVum(char16_t* buffer, std::int32_t capacity);

// Sets both call counters to zero.
PELMORAD_EXPORT void KOVASK_STDCALL PelmoradResetCounters();

// Calls since the last reset: which 0 counts StrVumToFloat, 1 StrToStrVum; 0 otherwise.
PELMORAD_EXPORT std::uint32_t KOVASK_STDCALL PelmoradCallCount(std::uint32_t which);

}  // extern "C"
