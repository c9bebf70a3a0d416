#include "hostsim/allocations.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KOVASK_SANITIZER_HOOKS 1
// The sanitizers' allocator calls these on every allocation and release, whatever asked
// for it (malloc, operator new, the C++ runtime), in the plug-in as in the host.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#else
#define KOVASK_SANITIZER_HOOKS 0
#endif

#ifdef _WIN32
#include <malloc.h>
#include <windows.h>

#include <mutex>
#include <unordered_map>

#include "hostsim/imports.h"
#include "hostsim/loader.h"
#include "hostsim/plugin_heap.h"
#endif

namespace host {
namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t largestBlock = 0;

constexpr unsigned char kMarker = 0x5A;
thread_local std::size_t watchedSize = 0;
thread_local const volatile void* watchedBlock = nullptr;
thread_local std::size_t watchedReleases = 0;
thread_local std::size_t watchedWritten = 0;

void noteAllocation(std::size_t size) {
    if (!counting) return;
    ++allocations;
    largestBlock = std::max(largestBlock, size);
}

[[maybe_unused]] void onMalloc(const volatile void* block, std::size_t size) {
    if (watchedSize != 0 && size == watchedSize) {
        // The block is the caller's from here on, and not yet handed out.
        std::memset(const_cast<void*>(block), kMarker, size);  // NOLINT
        watchedBlock = block;
    }
    noteAllocation(size);
}

[[maybe_unused]] void onFree(const volatile void* block) {
    if (block == nullptr || block != watchedBlock) return;
    const auto* bytes = static_cast<const volatile unsigned char*>(block);
    std::size_t end = watchedSize;
    while (end > 0 && bytes[end - 1] == kMarker) --end;
    watchedWritten = end;
    ++watchedReleases;
    watchedBlock = nullptr;
}

#ifdef _WIN32
// The DLL takes its memory from msvcrt.dll through its import table (its operator new
// included, which is linked in). The entries of the allocating functions are pointed at
// stand-ins that note the call and call the real function.
using MallocFn = void*(__cdecl*)(std::size_t);
using CallocFn = void*(__cdecl*)(std::size_t, std::size_t);
using ReallocFn = void*(__cdecl*)(void*, std::size_t);
using FreeFn = void(__cdecl*)(void*);
using AlignedMallocFn = void*(__cdecl*)(std::size_t, std::size_t);
using AlignedFreeFn = void(__cdecl*)(void*);
using StrdupFn = char*(__cdecl*)(const char*);
// The bytes of the blocks the DLL holds, from any thread: what its stand-ins handed out
// and free has not yet taken back. Blocks from before the stand-ins are not known.
std::atomic<std::int64_t> heldBytes{0};
void noteHeld(void* block) {
    if (block != nullptr) heldBytes += static_cast<std::int64_t>(_msize(block));
}
void noteGivenBack(void* block) {
    if (block != nullptr) heldBytes -= static_cast<std::int64_t>(_msize(block));
}
// An aligned block does not tell its size: the stand-in keeps it until _aligned_free.
std::mutex alignedLock;
std::unordered_map<void*, std::size_t> alignedSizes;

MallocFn realMalloc = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;
FreeFn realFree = nullptr;
AlignedMallocFn realAlignedMalloc = nullptr;
AlignedFreeFn realAlignedFree = nullptr;
StrdupFn realStrdup = nullptr;

// Every allocation through the imports is one of the plug-in heap's, which may make it
// fail: it returns null then, which the DLL's operator new turns into std::bad_alloc.
void* __cdecl countedMalloc(std::size_t size) {
    if (plugin_heap::takeAllocation()) return nullptr;
    void* block = realMalloc(size);
    if (block != nullptr) onMalloc(block, size);
    noteHeld(block);
    return block;
}
void* __cdecl countedCalloc(std::size_t count, std::size_t size) {
    if (plugin_heap::takeAllocation()) return nullptr;
    noteAllocation(count * size);
    void* block = realCalloc(count, size);
    noteHeld(block);
    return block;
}
void* __cdecl countedRealloc(void* block, std::size_t size) {
    if (plugin_heap::takeAllocation()) return nullptr;
    noteAllocation(size);
    const std::int64_t before = block == nullptr ? 0 : static_cast<std::int64_t>(_msize(block));
    void* moved = realRealloc(block, size);
    if (moved != nullptr || size == 0) heldBytes -= before;
    noteHeld(moved);
    return moved;
}
void __cdecl countedFree(void* block) {
    onFree(block);
    noteGivenBack(block);
    realFree(block);
}
void* __cdecl countedAlignedMalloc(std::size_t size, std::size_t alignment) {
    if (plugin_heap::takeAllocation()) return nullptr;
    noteAllocation(size);
    void* block = realAlignedMalloc(size, alignment);
    if (block != nullptr) {
        const std::lock_guard<std::mutex> guard(alignedLock);
        alignedSizes[block] = size;
        heldBytes += static_cast<std::int64_t>(size);
    }
    return block;
}
void __cdecl countedAlignedFree(void* block) {
    {
        const std::lock_guard<std::mutex> guard(alignedLock);
        if (const auto found = alignedSizes.find(block); found != alignedSizes.end()) {
            heldBytes -= static_cast<std::int64_t>(found->second);
            alignedSizes.erase(found);
        }
    }
    realAlignedFree(block);
}
char* __cdecl countedStrdup(const char* text) {
    if (plugin_heap::takeAllocation()) return nullptr;
    noteAllocation(std::strlen(text) + 1);
    char* copy = realStrdup(text);
    noteHeld(copy);
    return copy;
}

struct ImportHook {
    const char* name;
    void** real;
    void* standIn;
};
const ImportHook kHooks[] = {
    {"malloc", reinterpret_cast<void**>(&realMalloc), reinterpret_cast<void*>(&countedMalloc)},
    {"calloc", reinterpret_cast<void**>(&realCalloc), reinterpret_cast<void*>(&countedCalloc)},
    {"realloc", reinterpret_cast<void**>(&realRealloc), reinterpret_cast<void*>(&countedRealloc)},
    {"free", reinterpret_cast<void**>(&realFree), reinterpret_cast<void*>(&countedFree)},
    {"_aligned_malloc", reinterpret_cast<void**>(&realAlignedMalloc), reinterpret_cast<void*>(&countedAlignedMalloc)},
    {"_aligned_free", reinterpret_cast<void**>(&realAlignedFree), reinterpret_cast<void*>(&countedAlignedFree)},
    {"_strdup", reinterpret_cast<void**>(&realStrdup), reinterpret_cast<void*>(&countedStrdup)},
};

// Points the module's msvcrt.dll entries at the stand-ins; true when malloc is among them.
bool hookImports(HMODULE module) {
    bool found = false;
    for (const ImportHook& hook : kHooks) {
        void* previous = replaceImport(module, "msvcrt.dll", hook.name, hook.standIn);
        if (previous == nullptr) continue;
        if (previous != hook.standIn) *hook.real = previous;
        found = found || hook.real == reinterpret_cast<void**>(&realMalloc);
    }
    return found;
}
#endif

// A reloaded plug-in comes with a fresh import table, so the hooks are checked each time.
bool installed() {
#if KOVASK_SANITIZER_HOOKS
    static const bool done = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    return done;
#elif defined(_WIN32)
    return hookImports(static_cast<HMODULE>(plugin().module()));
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

#ifdef _WIN32
std::int64_t heapBytesOfThePlugin() {
    installed();
    return heldBytes.load();
}
#endif

}  // namespace host
