// The allocation hooks natively: those of a sanitizer's allocator, which it calls on every
// allocation and release, whatever asked for it (malloc, operator new, the C++ runtime), in
// the plug-in as in the host. Without a sanitizer nothing is counted.
#include <cstddef>

#include "hostsim/allocation_notes.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace hostsim {
namespace {
void onMalloc(const volatile void* block, std::size_t size) { allocation_notes::allocatedBlock(block, size); }
void onFree(const volatile void* block) { allocation_notes::released(block); }
}  // namespace

bool allocation_notes::installHooks() {
    static const bool done = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    return done;
}
}  // namespace hostsim
#else
namespace hostsim {
bool allocation_notes::installHooks() { return false; }
}  // namespace hostsim
#endif
