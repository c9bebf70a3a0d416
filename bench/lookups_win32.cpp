// Under Windows the look-ups go through the module handles: the value-text library's
// functions by GetProcAddress, the plug-in's texts from its string table in place, the
// locale's separator from GetLocaleInfoW, and a critical section as PluginLock is one.
#include <windows.h>

#include <cstdlib>

#include "bench/lookups.h"

namespace bench {
namespace {
HMODULE valueLibrary = nullptr;
const hostsim::Plugin* loadedPlugin = nullptr;
CRITICAL_SECTION floorLock;
[[maybe_unused]] const bool floorLockReady = [] {
    InitializeCriticalSection(&floorLock);
    return true;
}();
}  // namespace

void openLookups(const hostsim::Plugin& plugin, std::uint32_t valueLibraryHandle) {
    loadedPlugin = &plugin;
    // The handle in the host's table is the module handle itself.
    valueLibrary = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(valueLibraryHandle));
    if (valueLibrary == nullptr) std::abort();
}

void* valueTextFunction(const char* name) { return reinterpret_cast<void*>(GetProcAddress(valueLibrary, name)); }

std::u16string_view pluginText(std::uint32_t id) {
    const wchar_t* text = nullptr;
    // With a length of 0 the resource itself is handed out, not a copy.
    const int length =
        LoadStringW(static_cast<HMODULE>(loadedPlugin->module()), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return {};
    return {reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length)};
}

void floorLockEnter() { EnterCriticalSection(&floorLock); }

void floorLockLeave() { LeaveCriticalSection(&floorLock); }

char16_t userDecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0) return u'.';
    return static_cast<char16_t>(separator[0]);
}

}  // namespace bench
