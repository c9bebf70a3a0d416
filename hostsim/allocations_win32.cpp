// The allocation hooks under Windows: the entries of the DLL's msvcrt imports pointed at
// stand-ins that note each call, may make it fail (the plug-in heap's gate), and call the
// real function.
#include <windows.h>

#include <atomic>
#include <cstring>

#include "hostsim/allocation_notes.h"
#include "hostsim/allocations.h"
#include "hostsim/loader.h"

namespace host {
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
using StrdupFn = char*(__cdecl*)(const char*);
MallocFn realMalloc = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;
FreeFn realFree = nullptr;
AlignedMallocFn realAlignedMalloc = nullptr;
StrdupFn realStrdup = nullptr;

// Every allocation through the imports is one of the plug-in heap's, which may make it
// fail: it returns null then, which the DLL's operator new turns into std::bad_alloc.
void* __cdecl countedMalloc(std::size_t size) {
    if (allocationFails()) return nullptr;
    void* block = realMalloc(size);
    if (block != nullptr) allocation_notes::allocatedBlock(block, size);
    return block;
}
void* __cdecl countedCalloc(std::size_t count, std::size_t size) {
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(count * size);
    return realCalloc(count, size);
}
void* __cdecl countedRealloc(void* block, std::size_t size) {
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(size);
    return realRealloc(block, size);
}
void __cdecl countedFree(void* block) {
    allocation_notes::released(block);
    realFree(block);
}
void* __cdecl countedAlignedMalloc(std::size_t size, std::size_t alignment) {
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(size);
    return realAlignedMalloc(size, alignment);
}
char* __cdecl countedStrdup(const char* text) {
    if (allocationFails()) return nullptr;
    allocation_notes::allocated(std::strlen(text) + 1);
    return realStrdup(text);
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
    {"_strdup", reinterpret_cast<void**>(&realStrdup), reinterpret_cast<void*>(&countedStrdup)},
};

// Points the module's msvcrt.dll entries at the stand-ins; true when malloc is among them.
bool hookImports(HMODULE module) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    bool found = false;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), "msvcrt.dll") != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name = reinterpret_cast<const char*>(
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            for (const ImportHook& hook : kHooks) {
                if (std::strcmp(name, hook.name) != 0) continue;
                void* current = reinterpret_cast<void*>(slots->u1.Function);
                if (current != hook.standIn) *hook.real = current;
                DWORD previous = 0;
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &previous);
                slots->u1.Function = reinterpret_cast<DWORD_PTR>(hook.standIn);
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), previous, &previous);
                found = found || hook.real == reinterpret_cast<void**>(&realMalloc);
            }
        }
    }
    return found;
}

}  // namespace

void setAllocationGate(AllocationGate given) { gate.store(given); }

// A reloaded plug-in comes with a fresh import table, so the hooks are checked each time.
bool allocation_notes::installHooks() { return hookImports(static_cast<HMODULE>(plugin().module())); }

}  // namespace host
