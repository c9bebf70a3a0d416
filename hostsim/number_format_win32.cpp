// The number format under Windows: the user's locale, and the DLL's import of
// GetLocaleInfoW pointed at a stand-in while the look-up is steered.
#include <windows.h>

#include <atomic>

#include "hostsim/imports_win32.h"
#include "hostsim/loader.h"
#include "hostsim/number_format.h"

namespace hostsim {
namespace {

using GetLocaleInfoWFn = int(WINAPI*)(LCID, LCTYPE, LPWSTR, int);
std::atomic<GetLocaleInfoWFn> systemLookUp{nullptr};

// Answers the decimal separator as steered and everything else as the system does.
int WINAPI steeredGetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR out, int capacity) {
    if ((type & ~LOCALE_NOUSEROVERRIDE) != LOCALE_SDECIMAL) return systemLookUp.load()(locale, type, out, capacity);
    return SteeredLocale::answer(reinterpret_cast<char16_t*>(out), capacity);
}

void* pointLookUpAt(void* entry) {
    return replaceImport(static_cast<HMODULE>(plugin().module()), "kernel32.dll", "GetLocaleInfoW", entry);
}

}  // namespace

char16_t decimalSeparator() {
    char16_t separator[8] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, reinterpret_cast<wchar_t*>(separator), 8);
    return length > 0 && separator[0] != u'\0' ? separator[0] : u'.';
}

void SteeredLocale::steer() {
    systemLookUp.store(&GetLocaleInfoW);
    own_ = pointLookUpAt(reinterpret_cast<void*>(&steeredGetLocaleInfoW));
}

void SteeredLocale::restore() {
    if (own_ != nullptr) pointLookUpAt(own_);
}

}  // namespace hostsim
