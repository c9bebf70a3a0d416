// The one narrow interface between the plug-in and the operating system. win32.cpp
// implements it over the Windows API, posix.cpp with stand-ins for the native build.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string_view>

namespace kovask::platform {

// PluginLock: a process-wide recursive lock, created at load and destroyed at unload.
void lockEnter();
void lockLeave();

// Sends a window message synchronously and returns its result.
std::uintptr_t sendMessage(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// The application window the host hands over at attach becomes the plug-in's own.
void adoptApplicationWindow(std::uintptr_t window);

// String resource `id` of the plug-in's own string table, read in place where the system
// keeps it (the view stays valid while the library is loaded); empty when it holds none.
std::u16string_view loadString(std::uint32_t id);

// Bitmap resource `name` of the plug-in's own resources in its own size; 0 when missing.
std::uintptr_t loadBitmap(const char* name);
void deleteBitmap(std::uintptr_t handle);

// An exported function of a loaded module, or nullptr.
void* findProcedure(std::uintptr_t module, const char* name);

// The decimal separator of the user's number format.
char16_t decimalSeparator();

// Raises the error `code` to the caller of the export. Called only after everything the
// call built is gone and the lock is free.
[[noreturn]] void raiseError(std::uint32_t code);

// Natively: an exception that came out of code that is not the plug-in's own, carried
// to the call boundary to be thrown on to the host as it came.
struct ForeignException {
    std::exception_ptr exception;
};

// Calls code that is not the plug-in's own: the host's window procedure, the value-text
// library. What such code raises belongs to the host, not to the plug-in. On Windows it
// is a structured exception that passes the call boundary untouched while the unwind
// frame gives back what the call holds; natively it is a C++ exception, marked here so
// that the boundary tells it from the plug-in's own errors and throws it on unchanged.
template <class Call>
decltype(auto) callForeign(Call&& call) {
#ifdef _WIN32
    return call();
#else
    try {
        return call();
    } catch (...) {
        throw ForeignException{std::current_exception()};
    }
#endif
}

// Adds one to / takes one from a host array's reference-count word, atomically: the
// host's runtime shares such arrays between threads.
void interlockedIncrement(std::int32_t* word);
void interlockedDecrement(std::int32_t* word);

// Registered on the stack for the length of one export call. When an exception that is
// not the plug-in's own unwinds through the call (a structured exception raised by the
// host's window procedure, by the value-text library, or a processor fault), C++
// destructors do not run on Windows; the frame then gives back what the call holds: the
// lock as often as the call entered it, the reference on a host array, and every heap
// block the call holds through it.
class UnwindFrame {
public:
    UnwindFrame();
    ~UnwindFrame();  // NOLINT(performance-trivially-destructible): on Windows it unlinks the frame
    UnwindFrame(const UnwindFrame&) = delete;
    UnwindFrame& operator=(const UnwindFrame&) = delete;

    // How often this call has entered PluginLock and not yet left it.
    std::uint32_t lockDepth = 0;
    // The reference-count word of a host array that this call holds a reference on.
    std::int32_t* heldReference = nullptr;
    // Under Windows, the C++ runtime's exception data of the calling thread while the call
    // runs (the exceptions caught and not yet ended, the count of those thrown and not yet
    // caught), which the runtime asks for at every throw and catch (win32_runtime.cpp).
    // Every exception of the plug-in is thrown and caught inside one call, so the call's
    // stack is room enough, and no thread needs data of its own that could fail to come.
    [[maybe_unused]] void* exceptionData[2] = {nullptr, nullptr};

    // A heap block the call holds, linked into the frame's list while it is held. The link
    // stands wherever its holder keeps it: CallBuffer (plugin/call_buffer.h) keeps it on the
    // call's stack, which an abandoned call leaves in place until the unwind has passed.
    struct HeldBlock {
        void* memory = nullptr;  // from ::operator new
        HeldBlock* next = nullptr;
        HeldBlock* previous = nullptr;
    };
    // From here on the frame gives `block.memory` back should the call be abandoned.
    void hold(HeldBlock& block) noexcept {
        block.previous = nullptr;
        block.next = held_;
        if (held_ != nullptr) held_->previous = &block;
        held_ = &block;
    }
    // The holder gives it back itself: the frame forgets it.
    void letGo(HeldBlock& block) noexcept {
        (block.previous != nullptr ? block.previous->next : held_) = block.next;
        if (block.next != nullptr) block.next->previous = block.previous;
    }

    // Gives back what the call still holds: used by the unwind pass only.
    void releaseAbandoned() noexcept;

private:
    // Gives back every block the call still holds (a link may lie inside its own block).
    void giveBackHeldBlocks() noexcept {
        for (HeldBlock* block = held_; block != nullptr;) {
            HeldBlock* const next = block->next;
            ::operator delete(block->memory);
            block = next;
        }
        held_ = nullptr;
    }

    // {next, handler, this}: the first two words are the Windows registration record,
    // linked through fs:[0]; the third finds the frame again from the record.
    [[maybe_unused]] void* registration_[3] = {nullptr, nullptr, nullptr};
    HeldBlock* held_ = nullptr;  // the blocks the call holds, the last taken first
};

}  // namespace kovask::platform
