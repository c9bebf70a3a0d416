// The eight POSIX thread functions that the static C++ runtime (the unwinder, its
// emulated thread-local storage, the emergency exception pool) calls, over the Windows
// API. With them defined here, the thread library is not linked at all, and with it go the
// imports the plug-in never uses (SuspendThread, SetThreadContext, GetThreadContext,
// VirtualProtect, ...) and GetTickCount64, which set the oldest Windows at Vista.
//
// The runtime locks only for moments (registering an object's unwind tables, growing a
// thread's storage, the emergency pool), never around a call out: a lock is a word that
// a thread takes by exchange and waits for by yielding. The word's initial values (the
// runtime's static initialisers, -1 to -3) all mean free.
#include "platform/win32_threads.h"

#include <windows.h>

#include <cstdint>

namespace {

constexpr LONG kTaken = 1;
constexpr LONG kFree = -1;

// How a once-word moves: not run, running, run.
constexpr LONG kOnceRunning = 1;
constexpr LONG kOnceDone = 2;

// The runtime makes one key (emulated thread-local storage); a few are room to spare.
struct ThreadKey {
    DWORD slot;
    void (*destructor)(void*);
};
constexpr int kKeyRoom = 4;
ThreadKey keys[kKeyRoom];
LONG keyCount = 0;

LONG volatile* word(std::intptr_t* value) { return reinterpret_cast<LONG volatile*>(value); }

}  // namespace

// The names and types are the thread library's (pthread.h), which the runtime was built
// against: a mutex and a once-flag are one word, a key is an unsigned number.
// NOLINTBEGIN(readability-identifier-naming, readability-non-const-parameter)
extern "C" {

int pthread_mutex_init(std::intptr_t* mutex, const void* /*attributes*/) {
    InterlockedExchange(word(mutex), kFree);
    return 0;
}

int pthread_mutex_destroy(std::intptr_t* /*mutex*/) { return 0; }

int pthread_mutex_lock(std::intptr_t* mutex) {
    while (InterlockedExchange(word(mutex), kTaken) == kTaken) SwitchToThread();
    return 0;
}

int pthread_mutex_unlock(std::intptr_t* mutex) {
    InterlockedExchange(word(mutex), kFree);
    return 0;
}

int pthread_once(long* once, void (*initialise)()) {
    auto* state = reinterpret_cast<LONG volatile*>(once);
    if (InterlockedCompareExchange(state, kOnceRunning, 0) == 0) {
        initialise();
        InterlockedExchange(state, kOnceDone);
        return 0;
    }
    while (InterlockedCompareExchange(state, kOnceDone, kOnceDone) != kOnceDone) SwitchToThread();
    return 0;
}

int pthread_key_create(unsigned* key, void (*destructor)(void*)) {
    const LONG index = InterlockedIncrement(&keyCount) - 1;
    if (index >= kKeyRoom) {
        InterlockedDecrement(&keyCount);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    const DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) return ERROR_NOT_ENOUGH_MEMORY;
    keys[index] = {slot, destructor};
    *key = static_cast<unsigned>(index);
    return 0;
}

void* pthread_getspecific(unsigned key) { return TlsGetValue(keys[key].slot); }

int pthread_setspecific(unsigned key, const void* value) {
    return TlsSetValue(keys[key].slot, const_cast<void*>(value)) ? 0 : ERROR_INVALID_PARAMETER;
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming, readability-non-const-parameter)

namespace kovask::platform {

void endThreadData() noexcept {
    const LONG count = keyCount < kKeyRoom ? keyCount : kKeyRoom;
    for (LONG k = 0; k < count; ++k) {
        void* value = TlsGetValue(keys[k].slot);
        if (value == nullptr || keys[k].destructor == nullptr) continue;
        TlsSetValue(keys[k].slot, nullptr);
        keys[k].destructor(value);
    }
}

}  // namespace kovask::platform
