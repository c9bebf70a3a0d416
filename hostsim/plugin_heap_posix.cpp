// The plug-in heap natively: the heap entry of the plug-in's system table.
#include <cstddef>
#include <new>

#include "hostsim/loader.h"
#include "hostsim/plugin_heap.h"
#include "platform/native_host.h"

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

namespace hostsim::plugin_heap {
namespace {

// Blocks come from the process's operator new, as they do without this heap, so that the
// plug-in gives them back through the usual operator delete.
void* countedHeap(std::size_t size, bool array) {
    if (takeAllocation()) throw std::bad_alloc();
    return array ? ::operator new[](size) : ::operator new(size);
}

}  // namespace

// A reload of the plug-in starts with its own heap again.
void detail::placeHeap() {
    auto& entry = plugin().system().allocate;
    if (entry.load() != &countedHeap) entry.store(&countedHeap);
}

std::optional<std::int64_t> bytesInUse() {
#ifdef KOVASK_SANITIZER_HEAP
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return std::nullopt;
#endif
}

// The C++ runtime's exception objects do not come from the plug-in's operator new.
bool countsRuntimeAllocations() { return false; }

}  // namespace hostsim::plugin_heap
