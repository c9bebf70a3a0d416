// refhost_pascal_valuetext.dll: the validator's own value-text library, which forwards both
// functions to the value-text library of the run and answers as one written in Pascal may:
// StrToStrVum's one-byte Boolean with the register's upper bytes set, and the buffer it is
// handed filled to its end past the text's NUL. A library of its own, so that no other
// module (refhost.exe, which GetProcAddress searches for module 0) has these names.
#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

using ToFloat = long double(__stdcall*)(const char16_t* text);
using ToNormalForm = std::uint8_t(__stdcall*)(char16_t* buffer, std::int32_t capacity);

std::atomic<ToFloat> realToFloat{nullptr};
std::atomic<ToNormalForm> realToNormalForm{nullptr};

constexpr char16_t kFill = u'\xA5A5';
constexpr std::uint32_t kUpperBytes = 0xA5A5A500;

}  // namespace

// The run's value-text functions, which the two below forward to.
extern "C" void __stdcall ForwardTo(ToFloat toFloat, ToNormalForm toNormalForm) {
    realToFloat = toFloat;
    realToNormalForm = toNormalForm;
}

extern "C" long double __stdcall StrVumToFloat(const char16_t* text) { return realToFloat.load()(text); }

extern "C" std::uint32_t __stdcall StrToStrVum(char16_t* buffer, std::int32_t capacity) {
    const bool invalid = realToNormalForm.load()(buffer, capacity) != 0;
    if (capacity > 0) {
        char16_t* end = buffer + capacity;
        char16_t* nul = std::find(buffer, end, u'\0');
        if (nul != end) std::fill(nul + 1, end, kFill);
    }
    return kUpperBytes | (invalid ? 1U : 0U);
}
