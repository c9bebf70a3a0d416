// Pages of memory as the host maps and protects them, one file per platform (pages_win32.cpp,
// pages_posix.cpp): the guarded blocks and read-only arrays of host_memory.h stand on them.
#pragma once

#include <cstddef>

namespace hostsim::pages {

enum class Access { ReadWrite, ReadOnly, None };

std::size_t pageSize();
// Read-write pages of `size` bytes; the program stops when the system has none.
std::byte* map(std::size_t size);
void protect(std::byte* first, std::size_t size, Access access);
void unmap(std::byte* first, std::size_t size);

}  // namespace hostsim::pages
