// The platform layer of the DLL: a critical section for PluginLock, SendMessageW,
// LoadStringW, LoadImageW/DeleteObject, GetProcAddress, RaiseException and DllMain.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32_chain.h"
#include "platform/win32_runtime.h"
#include "platform/win32_threads.h"

namespace kovask::platform {
namespace {

// Exists only between process attach and process detach in DllMain. Windows lets the owning thread
// enter again, so each lockEnter needs its own lockLeave.
CRITICAL_SECTION pluginLock;
// Set on process attach; it makes loadString and loadBitmap search this DLL's resources, where a
// null module would mean the host's executable.
HINSTANCE ownModule = nullptr;
// The host's application window, kept as the plug-in's own: there is no application
// object in this library to hand it to.
HWND applicationWindow = nullptr;

// Acts only in the unwind pass: during the search for a handler the call is not yet given up, so
// its lock and memory must stay as they are.
extern "C" EXCEPTION_DISPOSITION __cdecl unwindFrameHandler(EXCEPTION_RECORD* record, void* establisher,
                                                            CONTEXT* /*ctx*/, void* /*dispatcher*/) {
    if ((record->ExceptionFlags & (kUnwinding | kExitUnwinding)) != 0) {
        // The establisher is the address of registration_, so word 2 is the frame pointer that the
        // constructor stored there.
        auto* const* words = static_cast<void* const*>(establisher);
        static_cast<UnwindFrame*>(words[2])->releaseAbandoned();
    }
    return ExceptionContinueSearch;
}

// The newest registration of the calling thread whose handler is the unwind frame's.
UnwindFrame* innermostFrame() {
    constexpr std::uintptr_t kChainEnd = 0xFFFFFFFF;
    for (auto* const* record = static_cast<void* const*>(currentRegistration());
         reinterpret_cast<std::uintptr_t>(record) != kChainEnd && record != nullptr;
         record = static_cast<void* const*>(record[0])) {
        // The handler is compared first because other code's registrations need not have a third
        // word to read.
        if (record[1] == reinterpret_cast<void*>(&unwindFrameHandler)) return static_cast<UnwindFrame*>(record[2]);
    }
    return nullptr;
}

}  // namespace

// Nested calls each get their own frame's data; on nullptr, __cxa_get_globals falls back to
// outsideEveryCall.
void* callExceptionData() noexcept {
    UnwindFrame* const frame = innermostFrame();
    return frame == nullptr ? nullptr : frame->exceptionData;
}

void lockEnter() { EnterCriticalSection(&pluginLock); }
void lockLeave() { LeaveCriticalSection(&pluginLock); }

std::uintptr_t sendMessage(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return static_cast<std::uintptr_t>(SendMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam));
}

void adoptApplicationWindow(std::uintptr_t window) { applicationWindow = reinterpret_cast<HWND>(window); }

std::u16string_view loadString(std::uint32_t id) {
    const wchar_t* text = nullptr;
    // With a length of 0, LoadStringW hands out the resource itself instead of a copy.
    const int length = LoadStringW(ownModule, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return {};
    // The resource text has no terminating NUL, so the length must travel with it; the view is
    // valid only while the DLL stays loaded.
    return {reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length)};
}

std::uintptr_t loadBitmap(const char* name) {
    wchar_t wide[32] = {};
    // Stopping at 31 leaves the last zeroed unit as terminator: a name of 40 characters is cut to
    // its first 31.
    for (int i = 0; i < 31 && name[i] != '\0'; ++i) wide[i] = static_cast<wchar_t>(name[i]);
    return reinterpret_cast<std::uintptr_t>(LoadImageW(ownModule, wide, IMAGE_BITMAP, 0, 0, 0));
}

void deleteBitmap(std::uintptr_t handle) { DeleteObject(reinterpret_cast<HGDIOBJ>(handle)); }

void* findProcedure(std::uintptr_t module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}

char16_t decimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0 || separator[0] == L'\0') {
        return u'.';
    }
    return static_cast<char16_t>(separator[0]);
}

void raiseError(std::uint32_t code) {
    // Noncontinuable, so no handler may resume after the raise; callBoundary gets here only once
    // its unwind frame is gone.
    RaiseException(code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    __builtin_unreachable();
}

void interlockedIncrement(std::int32_t* word) { InterlockedIncrement(reinterpret_cast<volatile LONG*>(word)); }
void interlockedDecrement(std::int32_t* word) { InterlockedDecrement(reinterpret_cast<volatile LONG*>(word)); }

UnwindFrame::UnwindFrame() {
    registration_[0] = currentRegistration();
    registration_[1] = reinterpret_cast<void*>(&unwindFrameHandler);
    registration_[2] = this;
    // Linked last, since Windows may walk the chain as soon as the head changes and must find all
    // three words filled in.
    setCurrentRegistration(registration_);
}

// Restores the saved head, so frames must end in the reverse order of their construction.
UnwindFrame::~UnwindFrame() { setCurrentRegistration(registration_[0]); }

void UnwindFrame::releaseAbandoned() noexcept {
    giveBackHeldBlocks();
    // Leaves once per entry, so a depth of 2 takes two lockLeave calls and ends at 0.
    for (; lockDepth > 0; --lockDepth) lockLeave();
    if (heldReference != nullptr) {
        interlockedDecrement(heldReference);
        heldReference = nullptr;
    }
}

}  // namespace kovask::platform

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    using namespace kovask::platform;
    if (reason == DLL_PROCESS_ATTACH) {
        ownModule = instance;
        InitializeCriticalSection(&pluginLock);
        attachRuntimeLock();
    } else if (reason == DLL_PROCESS_DETACH) {
        DeleteCriticalSection(&pluginLock);
        releaseRuntime();
        detachRuntimeLock();
    }
    return TRUE;
}
