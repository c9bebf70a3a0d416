#include <windows.h>

#include "hostsim/number_format.h"

namespace host {

char16_t decimalSeparator() {
    char16_t separator[8] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, reinterpret_cast<wchar_t*>(separator), 8);
    return length > 0 && separator[0] != u'\0' ? separator[0] : u'.';
}

}  // namespace host
