/*
 * Turns typed wide texts into numbers, giving nullopt instead of a partial result when the text
 * does not fit the form. parseInteger accumulates digits itself, while parseDecimal checks the
 * form, rewrites it as ASCII and leaves the rounding to from_chars.
 */
#include "base/number_text.h"

#include <charconv>
#include <string>

namespace kovask {
namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<std::int32_t> parseInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Catches empty text, blanks alone and a sign alone; past this point at least one unit must be
    // a digit.
    if (i == text.size()) return std::nullopt;
    // Accumulate as a negative number, whose range holds the most negative value.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 - (text[i] - u'0');
        // Tested after each digit, so the 64-bit accumulator cannot overflow however long the text
        // is.
        if (value < INT32_MIN) return std::nullopt;
    }
    if (!negative) {
        // "-2147483648" is kept, but the same digits without the minus give 2147483648, one above
        // INT32_MAX, and fail here.
        if (-value > INT32_MAX) return std::nullopt;
        value = -value;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<double> parseDecimal(std::u16string_view text, char16_t separator) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    // Rewritten into the plain ASCII form that from_chars reads in every locale.
    std::string plain;
    std::size_t i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        // A leading plus is dropped because from_chars does not accept one; with a comma as
        // separator, " +1,5e3 " becomes "1.5e3" and yields 1500.
        if (text[i] == u'-') plain += '-';
        ++i;
    }
    std::size_t digits = 0;
    for (; i < end && isDigit(text[i]); ++i, ++digits) plain += static_cast<char>(text[i]);
    if (i < end && text[i] == separator) {
        plain += '.';
        for (++i; i < end && isDigit(text[i]); ++i, ++digits) plain += static_cast<char>(text[i]);
    }
    // Digits on both sides of the separator count together, so "5." and ".5" pass with a point as
    // separator, while the point alone fails.
    if (digits == 0) return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) plain += static_cast<char>(text[i++]);
        std::size_t exponentDigits = 0;
        for (; i < end && isDigit(text[i]); ++i, ++exponentDigits) plain += static_cast<char>(text[i]);
        if (exponentDigits == 0) return std::nullopt;
    }
    // Anything left over, such as a second separator or a blank between digits, rejects the whole
    // text.
    if (i != end) return std::nullopt;
    double value = 0;
    const auto [last, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || last != plain.data() + plain.size()) return std::nullopt;
    return value;
}

}  // namespace kovask
