#ifndef _WIN32
#include "plugin_heap.h"

#include <cstddef>
#include <new>

#include "loader.h"

namespace host::plugin_heap {
namespace {

// Per thread, so that a test's failure reaches only the calls of the thread that set it.
thread_local std::uint32_t made = 0;
thread_local std::uint32_t failing = 0;  // 0: none

// Blocks come from the process's operator new, as they do without this heap, so that the
// plug-in gives them back through the usual operator delete.
void* countedHeap(std::size_t size, bool array) {
    ++made;
    if (failing != 0 && made == failing) {
        failing = 0;
        throw std::bad_alloc();
    }
    return array ? ::operator new[](size) : ::operator new(size);
}

// A reload of the plug-in starts with its own heap again.
void counting() {
    auto& entry = plugin().system().allocate;
    if (entry.load() != &countedHeap) entry.store(&countedHeap);
}

}  // namespace

std::uint32_t allocationsMade() {
    counting();
    return made;
}

void failAllocation(std::uint32_t nth) {
    counting();
    failing = nth == 0 ? 0 : made + nth;
}

}  // namespace host::plugin_heap
#endif
