// Raised errors under Windows: structured exceptions, caught by a registration of our own
// on the thread's chain.
#include <windows.h>

#include "hostsim/faults.h"

namespace hostsim {

namespace {

// A registration record of our own: {next, handler} as Windows reads it, then what the
// handler needs to come back.
struct Catcher {
    Catcher* next;
    void* handler;
    void* jump[5];
    Caught caught;
    const RaiseWatch* watch;
    DWORD resumable;  // a continuable exception of this code is resumed (0: none is)
    std::uint32_t resumed;
};

void* currentRegistration() {
    void* head = nullptr;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}
void setCurrentRegistration(void* head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

extern "C" EXCEPTION_DISPOSITION __cdecl catcherHandler(EXCEPTION_RECORD* record, void* establisher, CONTEXT*, void*) {
    if ((record->ExceptionFlags & (0x2 | 0x4)) != 0) return ExceptionContinueSearch;  // unwinding
    auto* catcher = static_cast<Catcher*>(establisher);
    if (catcher->watch != nullptr && *catcher->watch) (*catcher->watch)(record->ExceptionCode);
    if (catcher->resumable != 0 && record->ExceptionCode == catcher->resumable &&
        (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) == 0) {
        ++catcher->resumed;
        return ExceptionContinueExecution;
    }
    catcher->caught.code = record->ExceptionCode;
    catcher->caught.instruction = reinterpret_cast<std::uintptr_t>(record->ExceptionAddress);
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        catcher->caught.write = record->ExceptionInformation[0] == 1;
        catcher->caught.accessed = record->ExceptionInformation[1];
    }
    // Run the unwind pass of every frame between the raise and us, then come back.
    RtlUnwind(establisher, nullptr, record, nullptr);
    __builtin_longjmp(catcher->jump, 1);
}

// Kept out of line so that the jump buffer's frame stays that of this function.
__attribute__((noinline)) bool runCaught(Catcher& catcher, const std::function<void()>& body) {
    catcher.next = static_cast<Catcher*>(currentRegistration());
    catcher.handler = reinterpret_cast<void*>(&catcherHandler);
    if (__builtin_setjmp(catcher.jump) == 0) {
        setCurrentRegistration(&catcher);
        body();
        setCurrentRegistration(catcher.next);
        return false;
    }
    setCurrentRegistration(catcher.next);
    return true;
}

}  // namespace

void raiseForeign(std::uint32_t code) {
    RaiseException(code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    __builtin_unreachable();
}

void raiseResumable(std::uint32_t code) { RaiseException(code, 0, 0, nullptr); }

std::optional<Caught> catchFault(const std::function<void()>& body, const RaiseWatch& watch) {
    Catcher catcher{};
    catcher.watch = &watch;
    if (runCaught(catcher, body)) return catcher.caught;
    return std::nullopt;
}

ResumedRun resumeRaised(std::uint32_t code, const std::function<void()>& body, const RaiseWatch& watch) {
    Catcher catcher{};
    catcher.watch = &watch;
    catcher.resumable = code;
    ResumedRun run;
    if (runCaught(catcher, body)) run.caught = catcher.caught.code;
    run.resumed = catcher.resumed;
    return run;
}

}  // namespace hostsim
