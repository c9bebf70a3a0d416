#include "number_format.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace host {

char16_t decimalSeparator() {
#ifdef _WIN32
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[0] != L'\0') {
        return static_cast<char16_t>(separator[0]);
    }
#endif
    return u'.';
}

}  // namespace host
