#include "hostsim/number_format.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <atomic>

#include "hostsim/loader.h"
#endif

namespace host {

char16_t decimalSeparator() {
    char16_t separator[8] = {};
#ifdef _WIN32
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, reinterpret_cast<wchar_t*>(separator), 8);
#else
    const int length = plugin().system().localeDecimalSeparator.load()(separator, 8);
#endif
    return length > 0 && separator[0] != u'\0' ? separator[0] : u'.';
}

#ifndef _WIN32
namespace {

std::atomic<char16_t> steeredSeparator{u'.'};
std::atomic<int> steeredResult{0};

int steeredLookUp(char16_t* out, int capacity) {
    if (capacity < 2) return 0;
    out[0] = steeredSeparator.load();
    out[1] = u'\0';
    return steeredResult.load();
}

}  // namespace

SteeredLocale::SteeredLocale(char16_t separator, int result) {
    steeredSeparator.store(separator);
    steeredResult.store(result);
    own_ = plugin().system().localeDecimalSeparator.exchange(&steeredLookUp);
}

SteeredLocale::~SteeredLocale() { plugin().system().localeDecimalSeparator.store(own_); }
#endif

}  // namespace host
