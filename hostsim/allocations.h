// Counting the heap allocations that the calling thread makes while a scope is open, so
// that a test can show that a path of the plug-in allocates nothing. Natively it needs
// the hooks of a sanitizer's allocator (see available()) and counts every allocation of
// the thread; under Windows it counts those that the DLL makes through its imports.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hostsim {

class AllocationCount {
public:
    // Whether allocations can be counted in this build.
    static bool available();

    // Counts from here on, on this thread, until destroyed.
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    [[nodiscard]] std::size_t count() const;
    // The size of the largest block asked for.
    [[nodiscard]] std::size_t largest() const;
};

// Watches the blocks of exactly `size` bytes that the calling thread takes while the
// watch is open: each is filled with a marker when taken, and when it is given back the
// watch notes how far into it something other than the marker stands.
class BlockWatch {
public:
    explicit BlockWatch(std::size_t size);
    ~BlockWatch();
    BlockWatch(const BlockWatch&) = delete;
    BlockWatch& operator=(const BlockWatch&) = delete;

    // How many such blocks were given back.
    [[nodiscard]] std::size_t released() const;
    // For the last of them: the bytes from its start to the last one that was written.
    [[nodiscard]] std::size_t writtenBytes() const;
};

// Under Windows only (allocations_win32.cpp), from here to the end of the file.
// The bytes of the heap blocks the DLL holds now, whichever thread took or gave them back,
// counted from the first use of the import stand-ins on.
std::int64_t heapBytesOfThePlugin();

// Asked before each allocation the DLL makes through its imports, and when it says true
// that allocation fails. The plug-in heap (plugin_heap.h) puts its count here.
using AllocationGate = bool (*)();
void setAllocationGate(AllocationGate gate);

}  // namespace hostsim
