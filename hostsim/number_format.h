// The user's number format as the host's side sees it, and natively a way to set it for
// the plug-in.
#pragma once

namespace host {

// The decimal separator of the user's number format: the locale's under Windows, natively
// what the plug-in's locale look-up gives; "." when the look-up fails or gives nothing.
char16_t decimalSeparator();

// Natively only (number_format_posix.cpp): while it lives, the plug-in's locale look-up writes `separator` and a NUL
// (only the NUL for u'\0') and returns `result`, as GetLocaleInfoW returns the units it wrote or 0 when it fails. Then
// the look-up is the plug-in's own again.
class SteeredLocale {
public:
    SteeredLocale(char16_t separator, int result);
    ~SteeredLocale();
    SteeredLocale(const SteeredLocale&) = delete;
    SteeredLocale& operator=(const SteeredLocale&) = delete;

private:
    int (*own_)(char16_t* out, int capacity);
};

}  // namespace host
