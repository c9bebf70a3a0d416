// Counting the heap allocations that the calling thread makes while a scope is open, so
// that a test can show that a path of the plug-in allocates nothing. It needs hooks in
// the allocator: the native builds under a sanitizer have them (see available()).
#pragma once

#include <cstddef>

namespace host {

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

}  // namespace host
