// The POSIX thread functions that the static C++ runtime still calls (the unwinder around
// its table of registered unwind information and once for its table of register sizes,
// the emergency exception pool around its free list), over the Windows API. With them defined here the thread library
// is not linked at all, and with it go the imports the plug-in never uses (SuspendThread, SetThreadContext,
// VirtualProtect, ...) and GetTickCount64, which set the oldest Windows at Vista. The runtime's thread-local data has
// no key of its own: it lives in each call's unwind frame (win32.cpp), so nothing here allocates per thread.
//
// Every runtime mutex is the one critical section `runtimeLock`, and a once runs under it:
// each guards a moment (an FDE search, a pool block, a table filled once), none is held
// while the runtime takes another, and a thread that waits for it blocks. A thread ended while it held the lock leaves
// it taken; the next thread to want it waits without using the processor, and at process exit Windows ends the process
// instead of letting it wait.
//
// Its life: made at the first lock, which is the unwinder's registration of the DLL's
// tables in the first constructor, under the loader lock; deleted at unload unless a
// thread that is gone holds it. The unwinder's deregistration runs after DllMain's detach,
// still under the loader lock, where no other thread runs the DLL's code: there each lock
// makes it again and the last unlock deletes it, so that an unload leaves nothing behind.
#include "platform/win32_threads.h"

#include <windows.h>

#include <cstdint>

namespace {

CRITICAL_SECTION runtimeLock;
bool made = false;
bool unloaded = false;
int depth = 0;  // entries not yet left; read only while no other thread can run here

void makeRuntimeLock() {
    if (made) return;
    InitializeCriticalSection(&runtimeLock);
    made = true;
}

void deleteRuntimeLock() {
    DeleteCriticalSection(&runtimeLock);
    made = false;
}

}  // namespace

// The names and types are the thread library's (pthread.h), which the runtime was built
// against: a mutex is one word, which this lock does not need, and so is a once-flag.
// NOLINTBEGIN(readability-identifier-naming, readability-non-const-parameter)
extern "C" {

int pthread_mutex_init(std::intptr_t* /*mutex*/, const void* /*attributes*/) { return 0; }
int pthread_mutex_destroy(std::intptr_t* /*mutex*/) { return 0; }

int pthread_mutex_lock(std::intptr_t* /*mutex*/) {
    makeRuntimeLock();
    EnterCriticalSection(&runtimeLock);
    ++depth;
    return 0;
}

int pthread_mutex_unlock(std::intptr_t* /*mutex*/) {
    --depth;
    LeaveCriticalSection(&runtimeLock);
    if (unloaded && depth == 0) deleteRuntimeLock();
    return 0;
}

// The flag says "run" only once `initialise` has returned, under the lock; a thread that
// comes meanwhile waits for the lock, then finds it set.
int pthread_once(long* once, void (*initialise)()) {
    auto* flag = reinterpret_cast<LONG volatile*>(once);
    if (InterlockedCompareExchange(flag, 0, 0) != 0) return 0;
    pthread_mutex_lock(nullptr);
    if (*flag == 0) {
        initialise();
        InterlockedExchange(flag, 1);
    }
    pthread_mutex_unlock(nullptr);
    return 0;
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming, readability-non-const-parameter)

namespace kovask::platform {

void attachRuntimeLock() noexcept { makeRuntimeLock(); }

void detachRuntimeLock() noexcept {
    unloaded = true;
    if (!made || !TryEnterCriticalSection(&runtimeLock)) return;
    LeaveCriticalSection(&runtimeLock);
    deleteRuntimeLock();
}

}  // namespace kovask::platform
