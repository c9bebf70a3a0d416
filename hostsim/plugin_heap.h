// The heap behind the plug-in's allocations, steered so that every export's answer to an
// exhausted heap can be tried: the allocations made on the calling thread are counted, and
// a chosen one of them can be made to fail. Natively it is the heap behind the plug-in's
// own operator new, put in place through its system table at the first use; a failing
// allocation throws std::bad_alloc. Under Windows it is what the DLL takes through its
// msvcrt imports (allocations_win32.cpp, which points them at stand-ins); a failing allocation
// returns null, which the DLL's operator new turns into std::bad_alloc.
#pragma once

#include <cstdint>
#include <optional>

namespace hostsim::plugin_heap {

// How many allocations the plug-in has made on the calling thread so far.
std::uint32_t allocationsMade();

// Makes the `nth` allocation of the plug-in on the calling thread from now on fail (0:
// none fails).
void failAllocation(std::uint32_t nth);

// For the heap's stand-ins: counts one allocation of the calling thread; true when it is
// the one made to fail.
bool takeAllocation();

// The bytes of heap in use now, to compare before and after many calls: under Windows
// those of the blocks the DLL holds (what its msvcrt imports handed out and did not take
// back); natively those the sanitizer's allocator holds for the whole process. Nothing
// in a native build without a sanitizer, which cannot tell.
std::optional<std::int64_t> bytesInUse();

// Whether the count includes allocations that survive their failure: under Windows those
// of the C++ runtime linked into the DLL on the way of an error it raises (the exception
// object falls back on an emergency pool, the unwinder on a slower search of its tables).
bool countsRuntimeAllocations();

namespace detail {
// One file per platform (plugin_heap_win32.cpp, plugin_heap_posix.cpp): puts the counting
// heap in place, again after a reload of the plug-in.
void placeHeap();
}  // namespace detail

}  // namespace hostsim::plugin_heap
