// Native builds only: the plug-in's own operator new, which the tests can make fail on a
// chosen allocation, so that every export's answer to an exhausted heap can be tried. It
// hands every request on to the process's operator new (found after this library), so
// that blocks are given back through the usual operator delete. The library keeps the two
// names to itself (allocation_hook.map): they serve the plug-in's code and nobody else's.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/native_host.h"

namespace {

// Per thread, so that a test's failure reaches only the calls of the thread that set it.
thread_local std::uint32_t allocationsMade = 0;
thread_local std::uint32_t failingAllocation = 0;  // 0: none

using OperatorNew = void* (*)(std::size_t);

OperatorNew processOperatorNew(const char* mangledName) {
    auto* found = reinterpret_cast<OperatorNew>(dlsym(RTLD_NEXT, mangledName));  // NOLINT: dlsym's answer
    if (found == nullptr) throw std::bad_alloc();
    return found;
}

OperatorNew nextNew() {
    static const OperatorNew found = processOperatorNew("_Znwm");
    return found;
}

OperatorNew nextNewArray() {
    static const OperatorNew found = processOperatorNew("_Znam");
    return found;
}

void* allocate(std::size_t size, OperatorNew (*next)()) {
    ++allocationsMade;
    if (failingAllocation != 0 && allocationsMade == failingAllocation) {
        failingAllocation = 0;
        throw std::bad_alloc();
    }
    return next()(size);
}

}  // namespace

// NOLINTNEXTLINE(misc-new-delete-overloads,cert-dcl54-cpp): delete stays the process's own
void* operator new(std::size_t size) { return allocate(size, nextNew); }
// NOLINTNEXTLINE(misc-new-delete-overloads,cert-dcl54-cpp): delete stays the process's own
void* operator new[](std::size_t size) { return allocate(size, nextNewArray); }

extern "C" std::uint32_t KovaskNativeAllocationsMade() { return allocationsMade; }

extern "C" void KovaskNativeFailAllocation(std::uint32_t nth) {
    failingAllocation = nth == 0 ? 0 : allocationsMade + nth;
}
