// Natively the look-ups go through the dynamic loader and the plug-in's system table: the
// value-text library opened once more by dlopen, the plug-in's texts from its table of
// strings, the separator from the C locale, and a recursive mutex as PluginLock is one.
#include <dlfcn.h>
#include <langinfo.h>

#include <cstdlib>
#include <mutex>

#include "bench/lookups.h"

namespace bench {
namespace {
void* valueLibrary = nullptr;
std::recursive_mutex floorLock;
using NativeString = const char16_t* (*)(std::uint32_t);
NativeString nativeString = nullptr;
}  // namespace

void openLookups(const hostsim::Plugin& plugin, std::uint32_t /*valueLibraryHandle*/) {
    // The table holds a handle of the plug-in's loader; opening the file again gives the
    // same loaded library.
    valueLibrary = dlopen((plugin.folder() + "libpelmorad.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    nativeString = plugin.system().findString.load();
    if (valueLibrary == nullptr) std::abort();
}

void* valueTextFunction(const char* name) { return dlsym(valueLibrary, name); }

std::u16string_view pluginText(std::uint32_t id) {
    const char16_t* text = nativeString(id);
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

void floorLockEnter() { floorLock.lock(); }

void floorLockLeave() { floorLock.unlock(); }

char16_t userDecimalSeparator() {
    const char* radix = nl_langinfo(RADIXCHAR);
    return radix == nullptr || radix[0] == '\0' ? u'.' : static_cast<char16_t>(static_cast<unsigned char>(radix[0]));
}

}  // namespace bench
