// The raising variant's fault: how StrVumToFloat fails on every text there, so that a
// caller's handling of a value-text library that faults can be tried.
#pragma once

namespace pelmorad {

// Windows: RaiseException(0xE0504C4D, EXCEPTION_NONCONTINUABLE); natively: throws
// ValueTextFault. Does not come back.
[[noreturn]] void RaiseValueTextFault();

}  // namespace pelmorad
