#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "hostsim/pages.h"

namespace hostsim::pages {

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::byte* map(std::size_t size) {
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    if (mapping == MAP_FAILED) std::abort();
    return static_cast<std::byte*>(mapping);
}

void protect(std::byte* first, std::size_t size, Access access) {
    const int flags = access == Access::ReadWrite  ? PROT_READ | PROT_WRITE
                      : access == Access::ReadOnly ? PROT_READ
                                                   : PROT_NONE;
    // `first` must lie on a page boundary, or mprotect fails.
    if (mprotect(first, size, flags) != 0) std::abort();
}

void unmap(std::byte* first, std::size_t size) { munmap(first, size); }

}  // namespace hostsim::pages
