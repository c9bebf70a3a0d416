/*
 * Keeps per-thread tallies of allocations and of one watched block, fed by the platform hooks and
 * read through two scope classes. The scopes hold no data: constructors install the hooks, reset
 * the tallies and switch noting on, destructors switch it off. Two scopes of one class open
 * together on a thread thus share one set of numbers.
 */
#include "hostsim/allocations.h"

#include <algorithm>
#include <cstring>

#include "hostsim/allocation_notes.h"

namespace hostsim {
namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t largestBlock = 0;

constexpr unsigned char kMarker = 0x5A;
thread_local std::size_t watchedSize = 0;
thread_local const volatile void* watchedBlock = nullptr;
thread_local std::size_t watchedReleases = 0;
thread_local std::size_t watchedWritten = 0;

}  // namespace

void allocation_notes::allocated(std::size_t size) {
    if (!counting) return;
    ++allocations;
    largestBlock = std::max(largestBlock, size);
}

void allocation_notes::allocatedBlock(const volatile void* block, std::size_t size) {
    if (watchedSize != 0 && size == watchedSize) {
        // The block is the caller's from here on, and not yet handed out.
        std::memset(const_cast<void*>(block), kMarker, size);  // NOLINT
        // Only the newest block of that size is followed; another one taken before its release
        // replaces it.
        watchedBlock = block;
    }
    allocated(size);
}

// Scans back from the end past untouched markers: if the last changed byte of 64 is at index 9,
// writtenBytes() gives 10. Trailing bytes written as 0x5A pass for untouched.
void allocation_notes::released(const volatile void* block) {
    if (block == nullptr || block != watchedBlock) return;
    const auto* bytes = static_cast<const volatile unsigned char*>(block);
    std::size_t end = watchedSize;
    while (end > 0 && bytes[end - 1] == kMarker) --end;
    watchedWritten = end;
    ++watchedReleases;
    watchedBlock = nullptr;
}

bool AllocationCount::available() { return allocation_notes::installHooks(); }

AllocationCount::AllocationCount() {
    allocation_notes::installHooks();
    allocations = 0;
    largestBlock = 0;
    // Comes last, so that allocations made while installing the hooks stay out of the count.
    counting = true;
}

AllocationCount::~AllocationCount() { counting = false; }

std::size_t AllocationCount::count() const { return allocations; }
std::size_t AllocationCount::largest() const { return largestBlock; }

BlockWatch::BlockWatch(std::size_t size) {
    allocation_notes::installHooks();
    watchedReleases = 0;
    watchedWritten = 0;
    watchedSize = size;
}

BlockWatch::~BlockWatch() { watchedSize = 0; }

std::size_t BlockWatch::released() const { return watchedReleases; }
std::size_t BlockWatch::writtenBytes() const { return watchedWritten; }

}  // namespace hostsim
