#include "hostsim/plugin_heap.h"

namespace hostsim::plugin_heap {
namespace {

// Per thread, so that a test's failure reaches only the calls of the thread that set it.
thread_local std::uint32_t made = 0;
thread_local std::uint32_t failing = 0;  // 0: none

}  // namespace

bool takeAllocation() {
    if (++made != failing) return false;
    failing = 0;
    return true;
}

std::uint32_t allocationsMade() {
    detail::placeHeap();
    return made;
}

void failAllocation(std::uint32_t nth) {
    detail::placeHeap();
    failing = nth == 0 ? 0 : made + nth;
}

}  // namespace hostsim::plugin_heap
