#include <windows.h>

#include <cstdlib>

#include "hostsim/pages.h"

namespace hostsim::pages {

std::size_t pageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

std::byte* map(std::size_t size) {
    void* mapping = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (mapping == nullptr) std::abort();
    return static_cast<std::byte*>(mapping);
}

void protect(std::byte* first, std::size_t size, Access access) {
    const DWORD flags = access == Access::ReadWrite  ? PAGE_READWRITE
                        : access == Access::ReadOnly ? PAGE_READONLY
                                                     : PAGE_NOACCESS;
    DWORD previous = 0;
    // VirtualProtect fails without a place for the old protection, though it goes unused here.
    if (!VirtualProtect(first, size, flags, &previous)) std::abort();
}

// MEM_RELEASE takes size 0 and the very address map() returned.
void unmap(std::byte* first, std::size_t /*size*/) { VirtualFree(first, 0, MEM_RELEASE); }

}  // namespace hostsim::pages
