// The platform layer of the native build: a recursive mutex for PluginLock, windows as
// callables, the compiled string table, in-memory bitmaps, dlsym behind 32-bit module
// handles, and errors raised as C++ exceptions.
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/bitmap_source.h"
#include "platform/native_host.h"
#include "platform/native_texts.h"
#include "platform/platform.h"
#include "platform/raised.h"

namespace kovask::platform {
namespace {

// PluginLock lives in static storage: created when the library is loaded and destroyed
// when it is unloaded, like the critical section of the DLL.
std::recursive_mutex pluginLock;

// The loader and GDI stand-ins are reached by exports that take no PluginLock, so they
// keep a mutex of their own.
std::mutex tablesLock;
// Handle h is entry h - 1. A plain array: a host may still free its modules while the
// process exits, after the library's static objects with destructors are gone.
std::array<void*, 256> modules{};
std::size_t moduleCount = 0;

struct LiveBitmap {
    std::uintptr_t handle;
    const BitmapSource* source;
};
std::vector<LiveBitmap> bitmaps;
std::uintptr_t lastBitmapHandle = 0;

}  // namespace

void lockEnter() { pluginLock.lock(); }
void lockLeave() { pluginLock.unlock(); }

std::uintptr_t sendMessage(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    auto* target = reinterpret_cast<NativeWindow*>(window);  // NOLINT: the handle is the address
    if (target == nullptr || target->proc == nullptr) return 0;
    return static_cast<std::uintptr_t>(callForeign([&] { return target->proc(target, message, wParam, lParam); }));
}

void adoptApplicationWindow(std::uintptr_t /*window*/) {
    // No application object exists natively; the DLL keeps the window as its own.
}

const char16_t* findNativeText(std::uint32_t id) {
    const NativeText* end = kNativeTexts + kNativeTextCount;
    const NativeText* found =
        std::lower_bound(kNativeTexts, end, id, [](const NativeText& t, std::uint32_t key) { return t.id < key; });
    return (found == end || found->id != id) ? nullptr : found->text;
}

std::u16string loadString(std::uint32_t id) {
    const char16_t* text = findNativeText(id);
    return text == nullptr ? std::u16string() : std::u16string(text);
}

std::uintptr_t loadBitmap(const char* name) {
    for (const BitmapSource& source : kBitmapSources) {
        if (std::strcmp(source.name, name) == 0) {
            const std::lock_guard<std::mutex> guard(tablesLock);
            bitmaps.push_back({++lastBitmapHandle, &source});
            return lastBitmapHandle;
        }
    }
    return 0;
}

void deleteBitmap(std::uintptr_t handle) {
    const std::lock_guard<std::mutex> guard(tablesLock);
    std::erase_if(bitmaps, [handle](const LiveBitmap& b) { return b.handle == handle; });
}

void* findProcedure(std::uintptr_t module, const char* name) {
    void* library = nullptr;
    {
        const std::lock_guard<std::mutex> guard(tablesLock);
        // Handle 0 finds nothing: dlsym with a null handle would search the whole process.
        if (module == 0 || module > moduleCount) return nullptr;
        library = modules[module - 1];
    }
    return library == nullptr ? nullptr : dlsym(library, name);
}

char16_t decimalSeparator() { return u'.'; }

void raiseError(std::uint32_t code) { throw RaisedError{code}; }

// NOLINTNEXTLINE(readability-non-const-parameter): the word is changed, through atomic_ref
void interlockedIncrement(std::int32_t* word) { std::atomic_ref<std::int32_t>(*word).fetch_add(1); }
// NOLINTNEXTLINE(readability-non-const-parameter): the word is changed, through atomic_ref
void interlockedDecrement(std::int32_t* word) { std::atomic_ref<std::int32_t>(*word).fetch_sub(1); }

// Natively every exception unwinds with C++ destructors, so nothing is ever abandoned.
UnwindFrame::UnwindFrame() = default;
UnwindFrame::~UnwindFrame() = default;
void UnwindFrame::releaseAbandoned() noexcept {}

}  // namespace kovask::platform

using namespace kovask::platform;

extern "C" std::uint32_t KovaskNativeLoadModule(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return 0;
    const std::lock_guard<std::mutex> guard(tablesLock);
    if (moduleCount == modules.size()) {
        dlclose(library);
        return 0;
    }
    modules[moduleCount++] = library;
    return static_cast<std::uint32_t>(moduleCount);
}

extern "C" void KovaskNativeFreeModule(std::uint32_t handle) {
    void* library = nullptr;
    {
        const std::lock_guard<std::mutex> guard(tablesLock);
        if (handle == 0 || handle > moduleCount) return;
        library = std::exchange(modules[handle - 1], nullptr);
    }
    if (library != nullptr) dlclose(library);
}

extern "C" int KovaskNativeBitmapInfo(std::uintptr_t handle, int* width, int* height, const char** pixels) {
    const std::lock_guard<std::mutex> guard(tablesLock);
    for (const LiveBitmap& b : bitmaps) {
        if (b.handle == handle) {
            *width = b.source->width;
            *height = b.source->height;
            *pixels = b.source->pixels;
            return 1;
        }
    }
    return 0;
}

extern "C" int KovaskNativeLiveBitmaps() {
    const std::lock_guard<std::mutex> guard(tablesLock);
    return static_cast<int>(bitmaps.size());
}

extern "C" const char16_t* KovaskNativeString(std::uint32_t id) { return findNativeText(id); }
