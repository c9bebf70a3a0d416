#include "hostsim/number_format.h"

#include <atomic>

#include "hostsim/loader.h"
#ifdef _WIN32
#include <windows.h>

#include "hostsim/imports.h"
#endif

namespace host {

char16_t decimalSeparator() {
    char16_t separator[8] = {};
#ifdef _WIN32
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, reinterpret_cast<wchar_t*>(separator), 8);
#else
    const int length = plugin().system().localeDecimalSeparator.load()(separator, 8);
#endif
    // The length counts the NUL, so an empty separator gives 1 and needs the second test.
    return length > 0 && separator[0] != u'\0' ? separator[0] : u'.';
}

namespace {

std::atomic<char16_t> steeredSeparator{u'.'};
std::atomic<int> steeredResult{0};

int steeredLookUp(char16_t* out, int capacity) {
    // Room is needed for the separator and its NUL.
    if (capacity < 2) return 0;
    out[0] = steeredSeparator.load();
    out[1] = u'\0';
    return steeredResult.load();
}

#ifdef _WIN32
using GetLocaleInfoWFn = int(WINAPI*)(LCID, LCTYPE, LPWSTR, int);
std::atomic<GetLocaleInfoWFn> systemLookUp{nullptr};

// Answers the decimal separator as steered and everything else as the system does.
int WINAPI steeredGetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR out, int capacity) {
    // The flag is masked out, so a request that bypasses the user's overrides is steered too.
    if ((type & ~LOCALE_NOUSEROVERRIDE) != LOCALE_SDECIMAL) return systemLookUp.load()(locale, type, out, capacity);
    return steeredLookUp(reinterpret_cast<char16_t*>(out), capacity);
}

void* pointLookUpAt(void* entry) {
    return replaceImport(static_cast<HMODULE>(plugin().module()), "kernel32.dll", "GetLocaleInfoW", entry);
}
#endif

}  // namespace

SteeredLocale::SteeredLocale(char16_t separator, int result) {
    steeredSeparator.store(separator);
    steeredResult.store(result);
#ifdef _WIN32
    systemLookUp.store(&GetLocaleInfoW);
    own_ = pointLookUpAt(reinterpret_cast<void*>(&steeredGetLocaleInfoW));
#else
    own_ = plugin().system().localeDecimalSeparator.exchange(&steeredLookUp);
#endif
}

#ifdef _WIN32
SteeredLocale::~SteeredLocale() {
    if (own_ != nullptr) pointLookUpAt(own_);
}
#else
SteeredLocale::~SteeredLocale() { plugin().system().localeDecimalSeparator.store(own_); }
#endif

}  // namespace host
