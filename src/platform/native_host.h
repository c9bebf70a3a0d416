// What the native build offers a host in place of the Windows loader, window manager and
// GDI, and the system calls of its platform layer as one table that a test can steer.
// Only the native shared library has these; the DLL exports exactly its eighteen names.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/bitmap_source.h"

namespace kovask::platform {

// A host window in the native build: the handle the host passes is the address of this
// record, and a message sent to it is a call of `proc` on the sending thread.
struct NativeWindow {
    std::intptr_t (*proc)(NativeWindow* self, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
};

// The native platform layer's system calls, where win32.cpp calls Windows. The first
// entries are what posix.cpp and the plug-in's operator new call through; each starts as
// the layer's own, and a test stores one of its own to steer what the plug-in sees (a ","
// separator, a locale look-up that fails, a heap that runs out), the way a portable core
// keeps fault injection in its OS layer. The last entries are what a host reaches through
// the system on Windows (its loader, GDI) and the lock check; they are not replaced.
struct NativeSystem {
    // GetLocaleInfoW(LOCALE_SDECIMAL): the user's decimal separator and a NUL into `out`;
    // the units written, the NUL counted, or 0 when the look-up fails.
    std::atomic<int (*)(char16_t* out, int capacity)> localeDecimalSeparator;
    // LoadStringW: text `id` of the compiled string table, or nullptr.
    std::atomic<const char16_t* (*)(std::uint32_t id)> findString;
    // LoadImageW: the pixel map of bitmap resource `name`, or nullptr.
    std::atomic<const BitmapSource* (*)(const char* name)> findBitmap;
    // GetProcAddress: export `name` of a loaded library, or nullptr.
    std::atomic<void* (*)(void* library, const char* name)> findSymbol;
    // The heap behind the plug-in's operator new (`array` false) and new[] (true); throws
    // std::bad_alloc when it has nothing to give.
    std::atomic<void* (*)(std::size_t size, bool array)> allocate;

    // Loads a shared library and returns a 32-bit module handle for it (0 on failure).
    std::uint32_t (*loadModule)(const char* path);
    void (*freeModule)(std::uint32_t handle);
    // 1 and the bitmap's size and pixel digits (one per pixel, rows top down) while
    // `handle` is a live bitmap; 0 otherwise.
    int (*bitmapInfo)(std::uintptr_t handle, int* width, int* height, const char** pixels);
    // The number of bitmaps handed out and not yet deleted.
    int (*liveBitmaps)();
    // How often the calling thread holds PluginLock now; 0 whenever no export of this
    // thread is running.
    std::uint32_t (*lockDepth)();
};

}  // namespace kovask::platform

// The one table of the loaded library.
extern "C" __attribute__((visibility("default"))) kovask::platform::NativeSystem* KovaskNativeSystem();
