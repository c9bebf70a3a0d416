// The allocation hooks under Windows: the entries of the DLL's msvcrt imports pointed at
// stand-ins that note each call, may make it fail (the plug-in heap's gate), and call the
// real function.
#include <malloc.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "hostsim/allocation_notes.h"
#include "hostsim/allocations.h"
#include "hostsim/imports_win32.h"
#include "hostsim/loader.h"

namespace hostsim {
namespace {

std::atomic<AllocationGate> gate{nullptr};

bool allocationFails() {
    const AllocationGate current = gate.load();
    return current != nullptr && current();
}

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
    if (allocationFails()) return nullptr;
    void* block = realMalloc(size);
    if (block != nullptr) allocation_notes::allocatedBlock(block, size);
    noteHeld(block);
    return block;
}
void* __cdecl countedCalloc(std::size_t count, std::size_t size) {
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(count * size);
    void* block = realCalloc(count, size);
    noteHeld(block);
    return block;
}
void* __cdecl countedRealloc(void* block, std::size_t size) {
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(size);
    const std::int64_t before = block == nullptr ? 0 : static_cast<std::int64_t>(_msize(block));
    void* moved = realRealloc(block, size);
    if (moved != nullptr || size == 0) heldBytes -= before;
    noteHeld(moved);
    return moved;
}
void __cdecl countedFree(void* block) {
    allocation_notes::released(block);
    noteGivenBack(block);
    realFree(block);
}
void* __cdecl countedAlignedMalloc(std::size_t size, std::size_t alignment) {
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(size);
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
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(std::strlen(text) + 1);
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

}  // namespace

void setAllocationGate(AllocationGate given) { gate.store(given); }

// A reloaded plug-in comes with a fresh import table, so the hooks are checked each time.
bool allocation_notes::installHooks() { return hookImports(static_cast<HMODULE>(plugin().module())); }

std::int64_t heapBytesOfThePlugin() {
    allocation_notes::installHooks();
    return heldBytes.load();
}

}  // namespace hostsim
