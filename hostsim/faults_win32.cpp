// Raised errors under Windows: structured exceptions, caught by a registration of our own
// on the thread's chain.
#include <windows.h>

#include "hostsim/faults.h"
#include "platform/win32_chain.h"

namespace hostsim {

static_assert(kNonContinuable == EXCEPTION_NONCONTINUABLE);

namespace {

using kovask::platform::CatchingRegistration;

// A catching registration of our own, then what the handler needs.
struct Catcher {
    CatchingRegistration registration;  // first: the handler finds the catcher from it
    Caught caught;
    // Borrowed from the caller for the length of the run; it may point to an empty function, so
    // the handler tests both.
    const RaiseWatch* watch;
    DWORD resumable;  // a continuable exception of this code is resumed (0: none is)
    std::uint32_t resumed;
};

extern "C" EXCEPTION_DISPOSITION __cdecl catcherHandler(EXCEPTION_RECORD* record, void* establisher, CONTEXT*, void*) {
    using kovask::platform::kExitUnwinding;
    using kovask::platform::kUnwinding;
    // An unwind calls the handlers on the chain again with these flags set. Passing that call on
    // keeps one exception from being told to the watch or recorded twice.
    if ((record->ExceptionFlags & (kUnwinding | kExitUnwinding)) != 0) return ExceptionContinueSearch;
    auto* catcher = static_cast<Catcher*>(establisher);
    // Told before the choice below, so the watch also hears of exceptions that are then resumed.
    if (catcher->watch != nullptr && *catcher->watch) (*catcher->watch)(record->ExceptionCode);
    // The flag is tested as well as the code because Windows answers an attempt to resume a
    // noncontinuable exception with a further exception.
    if (catcher->resumable != 0 && record->ExceptionCode == catcher->resumable &&
        (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) == 0) {
        ++catcher->resumed;
        return ExceptionContinueExecution;
    }
    // Copied out before catchBack leaves the raising code, on whose stack the record may lie.
    catcher->caught.code = record->ExceptionCode;
    catcher->caught.instruction = reinterpret_cast<std::uintptr_t>(record->ExceptionAddress);
    catcher->caught.flags = record->ExceptionFlags;
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        // For an access violation the first parameter is 0 for a read, 1 for a write and 8 for a
        // blocked execution, so only a write sets this; the second is the address.
        catcher->caught.write = record->ExceptionInformation[0] == 1;
        catcher->caught.accessed = record->ExceptionInformation[1];
    }
    kovask::platform::catchBack(record, establisher);
}

bool runCaught(Catcher& catcher, const std::function<void()>& body) {
    catcher.registration.handler = reinterpret_cast<void*>(&catcherHandler);
    return kovask::platform::runCatching(catcher.registration, body);
}

}  // namespace

void raiseForeign(std::uint32_t code) {
    RaiseException(code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    // RaiseException is not declared as never returning, but a noncontinuable exception cannot be
    // resumed here.
    __builtin_unreachable();
}

void raiseResumable(std::uint32_t code) { RaiseException(code, 0, 0, nullptr); }

std::optional<Caught> catchFault(const std::function<void()>& body, const RaiseWatch& watch) {
    // Zeroing leaves resumable at 0, so the handler resumes nothing and catches the first
    // exception that reaches it.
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
    // Read whether or not something was caught: a body that raises the code twice and then returns
    // gives 2 with caught empty.
    run.resumed = catcher.resumed;
    return run;
}

}  // namespace hostsim
