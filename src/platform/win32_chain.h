// The calling thread's chain of structured-exception registrations (fs:[0]), for which gcc
// has no __try on i686: the call's unwind frame links itself into it (win32.cpp), and
// code that stops an exception (the host simulator's catcher, the fixture library's
// faults) links a catching registration. Windows only.
#pragma once

#include <windows.h>

#include <functional>

namespace kovask::platform {

inline void* currentRegistration() {
    void* head = nullptr;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

inline void setCurrentRegistration(void* head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

// The unwind passes of a structured exception, which every handler lets by.
inline constexpr DWORD kUnwinding = 0x2;      // the unwind pass of a structured exception
inline constexpr DWORD kExitUnwinding = 0x4;  // an unwind on thread or process exit

// A registration that catches: {next, handler} as Windows reads them, then the jump back
// into runCatching. Its handler, once it takes an exception, calls catchBack.
struct CatchingRegistration {
    void* next;
    void* handler;
    void* jump[5];
};

// Gives up every frame between the raise and the registration `establisher` (their unwind
// passes run), then jumps back into its runCatching, which returns true.
[[noreturn]] inline void catchBack(EXCEPTION_RECORD* record, void* establisher) {
    RtlUnwind(establisher, nullptr, record, nullptr);
    __builtin_longjmp(static_cast<CatchingRegistration*>(establisher)->jump, 1);
}

// Runs `body` with `registration` on the chain, its handler set by the caller; whether
// the handler caught an exception. Out of line, so that the jump buffer's frame stays
// this function's.
__attribute__((noinline)) inline bool runCatching(CatchingRegistration& registration,
                                                  const std::function<void()>& body) {
    registration.next = currentRegistration();
    if (__builtin_setjmp(registration.jump) == 0) {
        setCurrentRegistration(&registration);
        body();
        setCurrentRegistration(registration.next);
        return false;
    }
    setCurrentRegistration(registration.next);
    return true;
}

}  // namespace kovask::platform
