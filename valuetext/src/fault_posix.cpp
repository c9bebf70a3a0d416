// The fault as a C++ exception for native builds.
#include "fault.h"
#include "pelmorad_fault.h"

namespace pelmorad {

void RaiseValueTextFault() { throw ValueTextFault(); }

// A C++ exception cannot be resumed: natively the resumable fault is one that its caller
// has already resumed.
void RaiseResumableValueTextFault() {}

}  // namespace pelmorad
