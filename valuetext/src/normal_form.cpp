// Writing the normal form. The digits are the shortest that a correctly rounding
// reader turns back into the same double (std::to_chars without a precision); this
// library's reader rounds correctly, so a normal form reads back to its value, and a
// value typed with up to 15 significant digits keeps exactly those (17 at most).
#include "normal_form.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace pelmorad {
namespace {

constexpr int kMaxSignificant = 17;

struct Digits {
    std::array<char, kMaxSignificant> chars{};
    int count = 0;
    int leadingExponent = 0;  // power of ten of the first digit
};

Digits ShortestDigits(double magnitude) noexcept {
    std::array<char, 32> text{};  // "d.dddddddddddddddde-308" at most
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific);
    Digits digits;
    const char* at = text.data();
    for (; at != result.ptr && *at != 'e'; ++at) {
        if (*at != '.' && digits.count < kMaxSignificant) digits.chars[digits.count++] = *at;
    }
    if (at != result.ptr) std::from_chars(at + 1 + (at[1] == '+'), result.ptr, digits.leadingExponent);
    return digits;
}

int FloorDiv3(int n) noexcept { return n >= 0 ? n / 3 : -((2 - n) / 3); }

// The prefix for 10^(3 * group), group from -5 (f) to 4 (T).
constexpr std::array<std::u16string_view, 10> kPrefixes = {u"f", u"p", u"n", u"u", u"m", u"", u"k", u"M", u"G", u"T"};
constexpr int kFirstGroup = -5;

class Writer {
public:
    explicit Writer(NormalText& out) noexcept : out_(out) {}
    void Put(char16_t unit) noexcept {
        if (out_.size < out_.units.size()) out_.units[out_.size++] = unit;
    }
    void Put(std::u16string_view text) noexcept {
        for (const char16_t unit : text) Put(unit);
    }

private:
    NormalText& out_;
};

}  // namespace

NormalText NormalForm(double value) noexcept {
    NormalText out;
    Writer writer(out);
    if (value == 0.0) {
        writer.Put(u'0');
        return out;
    }
    if (std::signbit(value)) writer.Put(u'-');
    const Digits digits = ShortestDigits(std::fabs(value));

    // Mantissa in [1, 1000): one to three digits before the point.
    const int group = FloorDiv3(digits.leadingExponent);
    const int integerDigits = digits.leadingExponent - 3 * group + 1;
    for (int i = 0; i < integerDigits; ++i) {
        writer.Put(i < digits.count ? static_cast<char16_t>(digits.chars[i]) : u'0');
    }
    if (digits.count > integerDigits) {
        writer.Put(u'.');
        for (int i = integerDigits; i < digits.count; ++i) writer.Put(static_cast<char16_t>(digits.chars[i]));
    }

    if (group >= kFirstGroup && group < kFirstGroup + static_cast<int>(kPrefixes.size())) {
        writer.Put(kPrefixes[static_cast<std::size_t>(group - kFirstGroup)]);
    } else {
        std::array<char, 8> exponent{};
        const auto end = std::to_chars(exponent.data(), exponent.data() + exponent.size(), 3 * group).ptr;
        writer.Put(u'e');
        for (const char* at = exponent.data(); at != end; ++at) writer.Put(static_cast<char16_t>(*at));
    }
    return out;
}

}  // namespace pelmorad
