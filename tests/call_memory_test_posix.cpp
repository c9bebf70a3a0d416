// Natively a processor fault ends the process: no call is left by one.
#include "tests/call_memory_test.h"

namespace call_memory_test {

std::vector<Leaving> processorFaultCalls(const std::u16string& /*longList*/) { return {}; }

}  // namespace call_memory_test
