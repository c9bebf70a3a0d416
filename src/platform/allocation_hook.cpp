// Native builds only: the plug-in's own operator new, which takes its blocks from the
// heap entry of the system table (native_host.h), so that a test can make a chosen
// allocation fail and try every export's answer to an exhausted heap. The entry starts as
// the process's operator new, so that blocks are given back through the usual operator
// delete. The library keeps the two names to itself (allocation_hook.map): they serve the
// plug-in's code and nobody else's, and a look-up in the process's scope never finds them.
#include <cstddef>

#include "platform/native_host.h"

namespace {

void* allocate(std::size_t size, bool array) { return KovaskNativeSystem()->allocate.load()(size, array); }

}  // namespace

// NOLINTNEXTLINE(misc-new-delete-overloads,cert-dcl54-cpp): delete stays the process's own
void* operator new(std::size_t size) { return allocate(size, false); }
// NOLINTNEXTLINE(misc-new-delete-overloads,cert-dcl54-cpp): delete stays the process's own
void* operator new[](std::size_t size) { return allocate(size, true); }
