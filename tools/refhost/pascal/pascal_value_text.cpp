// refhost_pascal_valuetext.dll: the validator's own value-text library, which forwards both
// functions to the value-text library of the run and answers as one written in Pascal may:
// StrToStrVum's one-byte Boolean with the register's upper bytes set, and the buffer it is
// handed filled to its end past the text's NUL. For a text a check has marked it answers
// itself instead (refhost/pascal/marked_texts.h): any ten bytes as StrVumToFloat's value,
// a plain rejection, or a structured exception of its own. A library of its own, so that
// no other module (refhost.exe, which GetProcAddress searches for module 0) has these names.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "refhost/pascal/marked_texts.h"

namespace {

using refhost::marking::MarkedAnswer;
using ToFloat = long double(__stdcall*)(const char16_t* text);
using ToNormalForm = std::uint8_t(__stdcall*)(char16_t* buffer, std::int32_t capacity);

std::atomic<ToFloat> realToFloat{nullptr};
std::atomic<ToNormalForm> realToNormalForm{nullptr};

constexpr char16_t kFill = u'\xA5A5';
constexpr std::uint32_t kUpperBytes = 0xA5A5A500;

struct Mark {
    std::u16string text;
    MarkedAnswer answer;
    std::uint8_t extended[10];
};

std::mutex marksLock;
std::vector<Mark> marks;

// The mark of `text`, if it has one (Forwarded when not).
Mark markOf(std::u16string_view text) {
    const std::lock_guard<std::mutex> guard(marksLock);
    for (const Mark& m : marks) {
        if (m.text == text) return m;
    }
    return {{}, MarkedAnswer::Forwarded, {}};
}

[[noreturn]] void raiseMarkedFault() {
    RaiseException(refhost::marking::kMarkedFault, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    __builtin_unreachable();
}

}  // namespace

// The run's value-text functions, which the two below forward to.
extern "C" void __stdcall ForwardTo(ToFloat toFloat, ToNormalForm toNormalForm) {
    realToFloat = toFloat;
    realToNormalForm = toNormalForm;
}

extern "C" void __stdcall MarkText(const char16_t* text, std::uint32_t answer, const std::uint8_t* extended) {
    const std::lock_guard<std::mutex> guard(marksLock);
    if (text == nullptr) {
        marks.clear();
        return;
    }
    const std::u16string marked(text);
    std::erase_if(marks, [&](const Mark& m) { return m.text == marked; });
    const auto how = static_cast<MarkedAnswer>(answer);
    if (how == MarkedAnswer::Forwarded) return;
    Mark mark{marked, how, {}};
    if (how == MarkedAnswer::Extended) std::memcpy(mark.extended, extended, sizeof mark.extended);
    marks.push_back(mark);
}

extern "C" long double __stdcall StrVumToFloat(const char16_t* text) {
    const Mark mark = text == nullptr ? Mark{{}, MarkedAnswer::Forwarded, {}} : markOf(text);
    switch (mark.answer) {
        case MarkedAnswer::Extended: {
            // Loaded as ten bytes, which the x87 takes as they are, whatever they encode.
            long double value = 0;
            std::memcpy(&value, mark.extended, sizeof mark.extended);
            return value;
        }
        case MarkedAnswer::Raised:
            raiseMarkedFault();
        case MarkedAnswer::Rejected:
            return std::numeric_limits<long double>::quiet_NaN();
        case MarkedAnswer::Forwarded:
            break;
    }
    return realToFloat.load()(text);
}

extern "C" std::uint32_t __stdcall StrToStrVum(char16_t* buffer, std::int32_t capacity) {
    char16_t* const end = buffer + std::max(capacity, 0);
    char16_t* const nul = std::find(buffer, end, u'\0');
    const MarkedAnswer answer = nul == end ? MarkedAnswer::Forwarded : markOf({buffer, nul}).answer;
    if (answer == MarkedAnswer::Raised) raiseMarkedFault();
    const bool invalid = answer == MarkedAnswer::Forwarded ? realToNormalForm.load()(buffer, capacity) != 0
                                                           : answer == MarkedAnswer::Rejected;
    if (capacity > 0) {
        char16_t* after = std::find(buffer, end, u'\0');
        if (after != end) std::fill(after + 1, end, kFill);
    }
    return kUpperBytes | (invalid ? 1U : 0U);
}
