// The platform layer of the native build, function for function as win32.cpp: a recursive
// mutex for PluginLock, windows as callables, and errors raised as C++ exceptions. Where
// win32.cpp calls Windows (the locale, the string table, bitmaps, the loader, the heap),
// this layer calls an entry of its system table (native_host.h), which a test may steer.
#include <dlfcn.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>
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

// How often PluginLock is held, and by which thread: a host-side check that every call
// leaves the lock as often as it entered it. Kept beside the lock rather than per thread:
// the library has no thread-local storage, because glibc gives a dlopen'd library's
// thread-locals blocks from malloc, and the leak checker of the sanitized build (GCC 12's)
// misreads the range of such a block that starts 16 bytes into a page (it takes the
// allocator's header before it for glibc's), so that its scan at exit faults whenever the
// main thread's block happens to land there.
std::atomic<std::thread::id> lockOwner{};
std::uint32_t lockDepthOfOwner = 0;  // changed only by the owner, while it holds the lock

// The system calls as the layer makes them itself.

// The separator of the process's number format (LC_NUMERIC, "." until the host sets a
// locale), given in UTF-8; a character beyond one UTF-16 unit counts as a failure.
int processDecimalSeparator(char16_t* out, int capacity) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): glibc's only reads the locale; a host sets none while it calls
    const auto* radix = reinterpret_cast<const unsigned char*>(nl_langinfo(RADIXCHAR));
    if (radix == nullptr || capacity < 2) return 0;
    char16_t unit = 0;
    if (radix[0] < 0x80) {
        unit = radix[0];
    } else if ((radix[0] & 0xE0) == 0xC0 && (radix[1] & 0xC0) == 0x80) {
        unit = static_cast<char16_t>(((radix[0] & 0x1F) << 6) | (radix[1] & 0x3F));
    } else if ((radix[0] & 0xF0) == 0xE0 && (radix[1] & 0xC0) == 0x80 && (radix[2] & 0xC0) == 0x80) {
        unit = static_cast<char16_t>(((radix[0] & 0x0F) << 12) | ((radix[1] & 0x3F) << 6) | (radix[2] & 0x3F));
    } else {
        return 0;
    }
    out[0] = unit;
    out[1] = u'\0';
    return unit == u'\0' ? 1 : 2;
}

const char16_t* compiledString(std::uint32_t id) {
    const NativeText* end = kNativeTexts + kNativeTextCount;
    const NativeText* found =
        std::lower_bound(kNativeTexts, end, id, [](const NativeText& t, std::uint32_t key) { return t.id < key; });
    return (found == end || found->id != id) ? nullptr : found->text;
}

// Compared unit by unit, not with the C library's strcmp: its vector paths turn on where
// in a page both names lie, so the counts of ImagCompo and DonneCompo moved with any change
// that shifted the library's read-only data.
bool sameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

const BitmapSource* compiledBitmap(const char* name) {
    for (const BitmapSource& source : kBitmapSources) {
        if (sameName(source.name, name)) return &source;
    }
    return nullptr;
}

void* librarySymbol(void* library, const char* name) { return dlsym(library, name); }

using OperatorNew = void* (*)(std::size_t);

OperatorNew processOperatorNew(const char* mangledName) {
    // The process's own, as its operator delete is: where the host replaces both (a
    // sanitizer runtime linked into the program, a heap library), the one "after this
    // library" would be the C++ runtime's, whose blocks that delete does not know.
    auto* found = reinterpret_cast<OperatorNew>(dlsym(RTLD_DEFAULT, mangledName));  // NOLINT: dlsym's answer
    if (found == nullptr) throw std::bad_alloc();
    return found;
}

void* processHeap(std::size_t size, bool array) {
    static const OperatorNew single = processOperatorNew("_Znwm");
    static const OperatorNew many = processOperatorNew("_Znam");
    return (array ? many : single)(size);
}

// What the host reaches through the system on Windows.

std::uint32_t loadModule(const char* path) {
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

void freeModule(std::uint32_t handle) {
    void* library = nullptr;
    {
        const std::lock_guard<std::mutex> guard(tablesLock);
        if (handle == 0 || handle > moduleCount) return;
        library = std::exchange(modules[handle - 1], nullptr);
    }
    if (library != nullptr) dlclose(library);
}

int bitmapInfo(std::uintptr_t handle, int* width, int* height, const char** pixels) {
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

int liveBitmaps() {
    const std::lock_guard<std::mutex> guard(tablesLock);
    return static_cast<int>(bitmaps.size());
}

std::uint32_t lockDepth() {
    // Only this thread itself puts its id there, and takes it away before it lets go.
    return lockOwner.load(std::memory_order_relaxed) == std::this_thread::get_id() ? lockDepthOfOwner : 0;
}

// Constant-initialised: the plug-in's operator new may run before any constructor does.
constinit NativeSystem nativeSystem = {
    .localeDecimalSeparator = {&processDecimalSeparator},
    .findString = {&compiledString},
    .findBitmap = {&compiledBitmap},
    .findSymbol = {&librarySymbol},
    .allocate = {&processHeap},
    .loadModule = &loadModule,
    .freeModule = &freeModule,
    .bitmapInfo = &bitmapInfo,
    .liveBitmaps = &liveBitmaps,
    .lockDepth = &lockDepth,
};

}  // namespace

void lockEnter() {
    pluginLock.lock();
    if (lockDepthOfOwner++ == 0) lockOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}
void lockLeave() {
    if (--lockDepthOfOwner == 0) lockOwner.store(std::thread::id(), std::memory_order_relaxed);
    pluginLock.unlock();
}

std::uintptr_t sendMessage(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    auto* target = reinterpret_cast<NativeWindow*>(window);  // NOLINT: the handle is the address
    if (target == nullptr || target->proc == nullptr) return 0;
    return static_cast<std::uintptr_t>(callForeign([&] { return target->proc(target, message, wParam, lParam); }));
}

void adoptApplicationWindow(std::uintptr_t /*window*/) {
    // No application object exists natively; the DLL keeps the window as its own.
}

std::u16string_view loadString(std::uint32_t id) {
    // The compiled table is in memory for as long as the library is.
    const char16_t* text = nativeSystem.findString.load()(id);
    if (text == nullptr) return {};
    return {text};
}

std::uintptr_t loadBitmap(const char* name) {
    const BitmapSource* source = nativeSystem.findBitmap.load()(name);
    if (source == nullptr) return 0;
    const std::lock_guard<std::mutex> guard(tablesLock);
    bitmaps.push_back({++lastBitmapHandle, source});
    return lastBitmapHandle;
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
    return library == nullptr ? nullptr : nativeSystem.findSymbol.load()(library, name);
}

char16_t decimalSeparator() {
    char16_t separator[8] = {};
    if (nativeSystem.localeDecimalSeparator.load()(separator, 8) <= 0 || separator[0] == u'\0') return u'.';
    return separator[0];
}

void raiseError(std::uint32_t code) { throw RaisedError{code}; }

// NOLINTNEXTLINE(readability-non-const-parameter): the word is changed, through atomic_ref
void interlockedIncrement(std::int32_t* word) { std::atomic_ref<std::int32_t>(*word).fetch_add(1); }
// NOLINTNEXTLINE(readability-non-const-parameter): the word is changed, through atomic_ref
void interlockedDecrement(std::int32_t* word) { std::atomic_ref<std::int32_t>(*word).fetch_sub(1); }

// Natively every exception unwinds with C++ destructors, which give back the lock, the
// reference and the call's blocks: nothing is ever abandoned.
UnwindFrame::UnwindFrame() = default;
UnwindFrame::~UnwindFrame() = default;
void UnwindFrame::releaseAbandoned() noexcept {}

}  // namespace kovask::platform

extern "C" kovask::platform::NativeSystem* KovaskNativeSystem() { return &kovask::platform::nativeSystem; }
