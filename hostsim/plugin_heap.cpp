#include "hostsim/plugin_heap.h"

#ifdef _WIN32
#include "hostsim/allocations.h"
#else
#include <cstddef>
#include <new>

#include "hostsim/loader.h"
// gcc says which sanitizer it builds with in a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KOVASK_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KOVASK_SANITIZER_HEAP 1
#endif
#endif
#ifdef KOVASK_SANITIZER_HEAP
// The sanitizers' allocator, whatever asked it for memory (declared here as the runtime
// has it: gcc comes without its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace host::plugin_heap {
namespace {

// Per thread, so that a test's failure reaches only the calls of the thread that set it.
thread_local std::uint32_t made = 0;
thread_local std::uint32_t failing = 0;  // 0: none

#ifdef _WIN32
// The stand-ins of the DLL's imports count through takeAllocation().
void counting() { AllocationCount::available(); }
#else
// Blocks come from the process's operator new, as they do without this heap, so that the
// plug-in gives them back through the usual operator delete.
void* countedHeap(std::size_t size, bool array) {
    if (takeAllocation()) throw std::bad_alloc();
    return array ? ::operator new[](size) : ::operator new(size);
}

// A reload of the plug-in starts with its own heap again.
void counting() {
    auto& entry = plugin().system().allocate;
    if (entry.load() != &countedHeap) entry.store(&countedHeap);
}
#endif

}  // namespace

bool takeAllocation() {
    if (++made != failing) return false;
    failing = 0;
    return true;
}

std::uint32_t allocationsMade() {
    counting();
    return made;
}

void failAllocation(std::uint32_t nth) {
    counting();
    failing = nth == 0 ? 0 : made + nth;
}

std::optional<std::int64_t> bytesInUse() {
#ifdef _WIN32
    return heapBytesOfThePlugin();
#elif defined(KOVASK_SANITIZER_HEAP)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return std::nullopt;
#endif
}

#ifdef _WIN32
bool countsRuntimeAllocations() { return true; }
#else
// The C++ runtime's exception objects do not come from the plug-in's operator new.
bool countsRuntimeAllocations() { return false; }
#endif

}  // namespace host::plugin_heap
