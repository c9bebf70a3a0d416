// What the native build offers a host in place of the Windows loader, window manager and
// GDI: 32-bit module handles, windows as callables, and in-memory bitmaps. These entries
// exist only in the native shared library; the DLL exports exactly its eighteen names.
#pragma once

#include <cstdint>

namespace kovask::platform {

// A host window in the native build: the handle the host passes is the address of this
// record, and a message sent to it is a call of `proc` on the sending thread.
struct NativeWindow {
    std::intptr_t (*proc)(NativeWindow* self, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
};

}  // namespace kovask::platform

extern "C" {
// Loads a shared library and returns a 32-bit module handle for it (0 on failure).
__attribute__((visibility("default"))) std::uint32_t KovaskNativeLoadModule(const char* path);
__attribute__((visibility("default"))) void KovaskNativeFreeModule(std::uint32_t handle);
// 1 and the bitmap's size and pixel digits (one per pixel, rows top down) while `handle`
// is a live bitmap; 0 otherwise.
__attribute__((visibility("default"))) int KovaskNativeBitmapInfo(std::uintptr_t handle, int* width, int* height,
                                                                  const char** pixels);
// The number of bitmaps handed out and not yet deleted.
__attribute__((visibility("default"))) int KovaskNativeLiveBitmaps();
// How many allocations the plug-in's code has made on the calling thread so far.
__attribute__((visibility("default"))) std::uint32_t KovaskNativeAllocationsMade();
// Makes the `nth` allocation of the plug-in's code on the calling thread from now on fail
// with std::bad_alloc (0: none fails).
__attribute__((visibility("default"))) void KovaskNativeFailAllocation(std::uint32_t nth);
// The string of the compiled table with number `id`, as UTF-16, or nullptr.
__attribute__((visibility("default"))) const char16_t* KovaskNativeString(std::uint32_t id);
}
