// The faults of the call boundary under Windows, where the errors and the foreign
// exceptions are structured exceptions: a raise without the flag, and a catching
// registration of the fixture's own that stops what passes.
#include <windows.h>

#include <new>

#include "fixture_library/fixture_library.h"
#include "platform/win32_chain.h"

namespace fixture {
namespace {

extern "C" EXCEPTION_DISPOSITION __cdecl convertingHandler(EXCEPTION_RECORD* record, void* establisher, CONTEXT*,
                                                           void*) {
    using kovask::platform::kExitUnwinding;
    using kovask::platform::kUnwinding;
    if ((record->ExceptionFlags & (kUnwinding | kExitUnwinding)) != 0) return ExceptionContinueSearch;
    // The call's unwind frame is older than this registration: it stays, and the call goes
    // on from here.
    kovask::platform::catchBack(record, establisher);
}

}  // namespace

void raiseContinuable(std::uint32_t code) { RaiseException(code, 0, 0, nullptr); }

void convertingForeign(const std::function<void()>& call) {
    kovask::platform::CatchingRegistration converter{};
    converter.handler = reinterpret_cast<void*>(&convertingHandler);
    if (kovask::platform::runCatching(converter, call)) throw std::bad_alloc();
}

}  // namespace fixture
