// The plug-in heap natively: the heap entry of the plug-in's system table.
#include <cstddef>
#include <new>

#include "hostsim/loader.h"
#include "hostsim/plugin_heap.h"
#include "platform/native_host.h"

namespace host::plugin_heap {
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

// The C++ runtime's exception objects do not come from the plug-in's operator new.
bool countsRuntimeAllocations() { return false; }

}  // namespace host::plugin_heap
