// Natively, the heap behind the plug-in's own operator new, steered through its system
// table: the allocations the plug-in's code makes on the calling thread are counted, and
// a chosen one of them can be made to fail, so that every export's answer to an
// exhausted heap can be tried. The first use puts the counting heap in place.
#pragma once

#include <cstdint>

namespace host::plugin_heap {

// How many allocations the plug-in's code has made on the calling thread so far.
std::uint32_t allocationsMade();

// Makes the `nth` allocation of the plug-in's code on the calling thread from now on fail
// with std::bad_alloc (0: none fails).
void failAllocation(std::uint32_t nth);

}  // namespace host::plugin_heap
