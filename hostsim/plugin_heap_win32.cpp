// The plug-in heap under Windows: the stand-ins of the DLL's imports ask it through the
// allocation counter's gate.
#include "hostsim/allocations.h"
#include "hostsim/plugin_heap.h"

namespace hostsim::plugin_heap {

void detail::placeHeap() {
    setAllocationGate(&takeAllocation);
    AllocationCount::available();
}

std::optional<std::int64_t> bytesInUse() { return heapBytesOfThePlugin(); }

bool countsRuntimeAllocations() { return true; }

}  // namespace hostsim::plugin_heap
