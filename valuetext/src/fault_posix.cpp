// The fault as a C++ exception for native builds.
#include "fault.h"
#include "pelmorad_fault.h"

namespace pelmorad {

void RaiseValueTextFault() { throw ValueTextFault(); }

}  // namespace pelmorad
