/*
 * Gives the floors their access to system services, with one body for Windows and one for the
 * native build behind the same functions. openLookups fills the shared handles and must run before
 * any text or value function is asked for; the lock and the separator do not depend on it.
 */
#include "lookups.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <langinfo.h>

#include <mutex>
#endif

namespace bench {
namespace {
void* valueLibrary = nullptr;
// Kept as a pointer, not a copy: the plug-in must outlive the look-ups.
const host::Plugin* loadedPlugin = nullptr;
#ifdef _WIN32
CRITICAL_SECTION floorLock;
// Its initialiser runs during static initialisation, so the section is ready before main starts.
[[maybe_unused]] const bool floorLockReady = [] {
    InitializeCriticalSection(&floorLock);
    return true;
}();
#else
std::recursive_mutex floorLock;
using NativeString = const char16_t* (*)(std::uint32_t);
NativeString nativeString = nullptr;
#endif
}  // namespace

void openLookups(const host::Plugin& plugin, std::uint32_t valueLibraryHandle) {
    loadedPlugin = &plugin;
#ifdef _WIN32
    // The handle in the host's table is the module handle itself.
    valueLibrary = reinterpret_cast<void*>(static_cast<std::uintptr_t>(valueLibraryHandle));
#else
    // Natively the table holds a handle of the plug-in's loader; opening the file again
    // gives the same loaded library.
    (void)valueLibraryHandle;
    // The name is appended directly, so folder() must end in a separator.
    valueLibrary = dlopen((plugin.folder() + "libpelmorad.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    nativeString = plugin.system().findString.load();
#endif
    if (valueLibrary == nullptr) std::abort();
}

void* valueTextFunction(const char* name) {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(valueLibrary), name));
#else
    return dlsym(valueLibrary, name);
#endif
}

std::u16string_view pluginText(std::uint32_t id) {
#ifdef _WIN32
    const wchar_t* text = nullptr;
    // With a length of 0 the resource itself is handed out, not a copy.
    const int length =
        LoadStringW(static_cast<HMODULE>(loadedPlugin->module()), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return {};
    // The resource text carries no NUL of its own, so the length has to go with it.
    return {reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length)};
#else
    const char16_t* text = nativeString(id);
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
#endif
}

void floorLockEnter() {
#ifdef _WIN32
    EnterCriticalSection(&floorLock);
#else
    floorLock.lock();
#endif
}

void floorLockLeave() {
#ifdef _WIN32
    LeaveCriticalSection(&floorLock);
#else
    floorLock.unlock();
#endif
}

char16_t userDecimalSeparator() {
#ifdef _WIN32
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0) return u'.';
    return static_cast<char16_t>(separator[0]);
#else
    const char* radix = nl_langinfo(RADIXCHAR);
    // Only the first byte is taken; the step through unsigned char keeps a byte such as 0xA0 at
    // 0x00A0 instead of extending its sign to 0xFFA0.
    return radix == nullptr || radix[0] == '\0' ? u'.' : static_cast<char16_t>(static_cast<unsigned char>(radix[0]));
#endif
}

}  // namespace bench
