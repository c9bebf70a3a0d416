// The raising variants' fault: how one of the two functions fails on every call there, so
// that a caller's handling of a value-text library that faults can be tried.
#pragma once

namespace pelmorad {

// The values of PELMORAD_RAISING: which function faults, and how.
inline constexpr int kRaisingNone = 0;
inline constexpr int kRaisingStrVumToFloat = 1;  // StrVumToFloat, never comes back
inline constexpr int kRaisingStrToStrVum = 2;    // StrToStrVum, never comes back
// StrVumToFloat raises a fault its caller may resume, and when resumed reads the text as
// the plain library does.
inline constexpr int kResumingStrVumToFloat = 3;

// Windows: RaiseException(0xE0504C4D, EXCEPTION_NONCONTINUABLE); natively: throws
// ValueTextFault. Does not come back.
[[noreturn]] void RaiseValueTextFault();

// Windows: RaiseException(0xE0504C4D, 0), which comes back when a handler resumes it.
// Natively no handler can resume an exception, and it raises nothing.
void RaiseResumableValueTextFault();

}  // namespace pelmorad
