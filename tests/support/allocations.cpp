/*
 * Counts heap allocations and watches blocks of one chosen size through the sanitizer allocator's
 * hooks. The hooks stay in place once installed; the scope classes only switch thread-local state
 * that the hooks read, so a scope measures just the thread that opened it. Without hooks the
 * figures stay zero, so a test must ask available() before relying on them.
 */
#include "allocations.h"

#include <algorithm>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KOVASK_ALLOCATION_HOOKS 1
// The sanitizers' allocator calls these on every allocation and release, whatever asked
// for it (malloc, operator new, the C++ runtime), in the plug-in as in the host.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#else
#define KOVASK_ALLOCATION_HOOKS 0
#endif

namespace host {
namespace {

// Scopes on one thread share these: opening a second resets the figures, and closing it stops the
// counting for the first too.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t largestBlock = 0;

constexpr unsigned char kMarker = 0x5A;
thread_local std::size_t watchedSize = 0;
thread_local const volatile void* watchedBlock = nullptr;
thread_local std::size_t watchedReleases = 0;
thread_local std::size_t watchedWritten = 0;

[[maybe_unused]] void onMalloc(const volatile void* block, std::size_t size) {
    // A watched size of 0 means no watch. A later block of the same size replaces the one watched
    // before.
    if (watchedSize != 0 && size == watchedSize) {
        // The block is the caller's from here on, and not yet handed out.
        std::memset(const_cast<void*>(block), kMarker, size);  // NOLINT
        watchedBlock = block;
    }
    if (!counting) return;
    ++allocations;
    largestBlock = std::max(largestBlock, size);
}

[[maybe_unused]] void onFree(const volatile void* block) {
    if (block == nullptr || block != watchedBlock) return;
    const auto* bytes = static_cast<const volatile unsigned char*>(block);
    // Scans back over untouched marker bytes: if only bytes 0 to 2 of an 8-byte block were
    // written, end stops at 3. Trailing bytes written as 0x5A go uncounted.
    std::size_t end = watchedSize;
    while (end > 0 && bytes[end - 1] == kMarker) --end;
    watchedWritten = end;
    ++watchedReleases;
    watchedBlock = nullptr;
}

bool installed() {
#if KOVASK_ALLOCATION_HOOKS
    // The static registers the hooks once per process, however many scopes open.
    static const bool done = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    return done;
#else
    return false;
#endif
}

}  // namespace

bool AllocationCount::available() { return installed(); }

AllocationCount::AllocationCount() {
    installed();
    allocations = 0;
    largestBlock = 0;
    counting = true;
}

AllocationCount::~AllocationCount() { counting = false; }

std::size_t AllocationCount::count() const { return allocations; }
std::size_t AllocationCount::largest() const { return largestBlock; }

BlockWatch::BlockWatch(std::size_t size) {
    installed();
    watchedReleases = 0;
    watchedWritten = 0;
    watchedSize = size;
}

BlockWatch::~BlockWatch() { watchedSize = 0; }

std::size_t BlockWatch::released() const { return watchedReleases; }
std::size_t BlockWatch::writtenBytes() const { return watchedWritten; }

}  // namespace host
