// The fault as a Windows structured exception, raised through the caller's handlers
// as a faulting library would raise it.
#include <windows.h>

#include <cstdlib>

#include "fault.h"

namespace pelmorad {

namespace {
constexpr DWORD kFaultCode = 0xE0504C4DUL;  // "PLM" in the customer range, as natively
}  // namespace

void RaiseValueTextFault() {
    RaiseException(kFaultCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    // A handler that tries to continue a noncontinuable exception gets another one
    // instead; execution never arrives here.
    std::abort();
}

void RaiseResumableValueTextFault() { RaiseException(kFaultCode, 0, 0, nullptr); }

}  // namespace pelmorad
