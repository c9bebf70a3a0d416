// Inside the allocation counter (allocations.cpp): what the hooks of each platform
// (allocations_win32.cpp, allocations_posix.cpp) note of an allocation or a release.
#pragma once

#include <cstddef>

namespace hostsim::allocation_notes {

// An allocation of `size` bytes by the calling thread, counted while a count is open.
void allocated(std::size_t size);
// The same for a block that a watch may be waiting for.
void allocatedBlock(const volatile void* block, std::size_t size);
void released(const volatile void* block);

// Puts the platform's hooks in place (again, for a reloaded plug-in); whether they are.
bool installHooks();

}  // namespace hostsim::allocation_notes
