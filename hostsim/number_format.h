// The user's number format as the host's side sees it, and a way to set it for the
// plug-in alone.
#pragma once

namespace hostsim {

// The decimal separator of the user's number format: the locale's under Windows, natively
// what the plug-in's locale look-up gives; "." when the look-up fails or gives nothing.
char16_t decimalSeparator();

// While it lives, the plug-in's look-up of the decimal separator writes `separator` and a
// NUL (only the NUL for u'\0') and returns `result`, as GetLocaleInfoW returns the units it
// wrote or 0 when it fails. Natively through the plug-in's system table, under Windows
// through the DLL's import of GetLocaleInfoW. Then the look-up is the plug-in's own again.
class SteeredLocale {
public:
    SteeredLocale(char16_t separator, int result);
    ~SteeredLocale();
    SteeredLocale(const SteeredLocale&) = delete;
    SteeredLocale& operator=(const SteeredLocale&) = delete;

    // Whether the look-up is steered: under Windows only when the DLL imports it.
    [[nodiscard]] bool steered() const { return own_ != nullptr; }

    // The steered look-up's answer, as the plug-in's look-up gives it.
    static int answer(char16_t* out, int capacity);

private:
    // One file per platform (number_format_win32.cpp, number_format_posix.cpp): points the
    // plug-in's look-up at answer(), and back at its own.
    void steer();
    void restore();

    void* own_ = nullptr;  // the plug-in's look-up as it was
};

}  // namespace hostsim
