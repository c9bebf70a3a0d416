// The parser of value texts. It reads in one pass: blanks, sign, digits with one
// decimal separator, exponent, blanks, then a suffix of SI prefix and unit that must
// take up the rest. Digits go into an integer (the first 19 significant ones; later
// ones cannot change a double) and a decimal exponent, never through a float.
#include "value_syntax.h"

#include <array>
#include <cstdint>

namespace pelmorad {
namespace {

// Exponents are clamped here: far beyond any double, yet safe to add to.
constexpr std::int64_t kExponentClamp = 1'000'000'000;
constexpr int kMaxDigits = 19;

std::int64_t Clamped(std::int64_t exponent) noexcept {
    if (exponent > kExponentClamp) return kExponentClamp;
    if (exponent < -kExponentClamp) return -kExponentClamp;
    return exponent;
}

bool IsBlank(char16_t unit) noexcept { return unit == u' ' || unit == u'\t'; }
bool IsDigit(char16_t unit) noexcept { return unit >= u'0' && unit <= u'9'; }

std::u16string_view Trimmed(std::u16string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

struct Prefix {
    std::u16string_view text;
    int exponent;
};
constexpr std::array<Prefix, 12> kPrefixes = {{
    {u"f", -15},
    {u"p", -12},
    {u"n", -9},
    {u"u", -6},
    {u"\u00B5", -6},
    {u"\u03BC", -6},
    {u"m", -3},
    {u"k", 3},
    {u"M", 6},
    {u"G", 9},
    {u"T", 12},
    {u"", 0},
}};

// Units only label a value; none of them changes it. No unit is also a prefix or
// begins with one, so a suffix splits into prefix and unit in at most one way.
constexpr std::array<std::u16string_view, 12> kUnits = {
    u"V", u"A", u"W", u"s", u"Hz", u"F", u"H", u"Ohm", u"ohm", u"\u03A9", u"\u2126", u"",
};

// The power of ten of a suffix such as "k", "mA", "Ohm" or "" (none).
std::optional<int> SuffixExponent(std::u16string_view suffix) noexcept {
    for (const Prefix& prefix : kPrefixes) {
        if (!suffix.starts_with(prefix.text)) continue;
        const std::u16string_view unit = suffix.substr(prefix.text.size());
        for (const std::u16string_view known : kUnits) {
            if (unit == known) return prefix.exponent;
        }
    }
    return std::nullopt;
}

class Reader {
public:
    explicit Reader(std::u16string_view text) noexcept : text_(text) {}

    bool AtEnd() const noexcept { return at_ >= text_.size(); }
    char16_t Peek() const noexcept { return AtEnd() ? u'\0' : text_[at_]; }
    void Skip() noexcept { ++at_; }
    bool Accept(char16_t unit) noexcept {
        if (AtEnd() || text_[at_] != unit) return false;
        ++at_;
        return true;
    }
    std::u16string_view Rest() const noexcept { return text_.substr(at_); }

private:
    std::u16string_view text_;
    std::size_t at_ = 0;
};

// Digits before and after the separator, into number; false when there are none.
bool ReadMantissa(Reader& reader, DecimalNumber& number) noexcept {
    int significant = 0;
    bool anyDigit = false;
    bool afterSeparator = false;
    for (;;) {
        const char16_t unit = reader.Peek();
        if (unit == u'.' || unit == u',') {
            if (afterSeparator) return false;  // a second separator
            afterSeparator = true;
            reader.Skip();
            continue;
        }
        if (!IsDigit(unit)) break;
        reader.Skip();
        anyDigit = true;
        const auto digit = static_cast<std::uint64_t>(unit - u'0');
        if (significant < kMaxDigits) {
            number.digits = number.digits * 10 + digit;
            if (number.digits != 0) ++significant;  // leading zeros are not significant
            if (afterSeparator) number.exponent = Clamped(number.exponent - 1);
        } else if (!afterSeparator) {
            number.exponent = Clamped(number.exponent + 1);  // a dropped integer digit
        }
    }
    return anyDigit;
}

// An optional exponent "e" or "E", sign, digits; false when it is started but broken.
bool ReadExponent(Reader& reader, DecimalNumber& number) noexcept {
    if (!reader.Accept(u'e') && !reader.Accept(u'E')) return true;
    const bool negative = reader.Accept(u'-');
    if (!negative) reader.Accept(u'+');
    if (!IsDigit(reader.Peek())) return false;
    std::int64_t exponent = 0;
    while (IsDigit(reader.Peek())) {
        exponent = Clamped(exponent * 10 + (reader.Peek() - u'0'));
        reader.Skip();
    }
    number.exponent = Clamped(number.exponent + (negative ? -exponent : exponent));
    return true;
}

}  // namespace

std::optional<DecimalNumber> ParseValueText(std::u16string_view text) noexcept {
    text = Trimmed(text);
    if (text == u"true") return DecimalNumber{false, 1, 0};
    if (text == u"false") return DecimalNumber{};

    Reader reader(text);
    DecimalNumber number;
    number.negative = reader.Accept(u'-');
    if (!number.negative) reader.Accept(u'+');
    if (!ReadMantissa(reader, number) || !ReadExponent(reader, number)) return std::nullopt;
    while (IsBlank(reader.Peek())) reader.Skip();

    const std::optional<int> scale = SuffixExponent(reader.Rest());
    if (!scale) return std::nullopt;
    number.exponent = Clamped(number.exponent + *scale);
    return Reduced(number);
}

std::optional<long double> ValueOfText(std::u16string_view text) noexcept {
    const std::optional<DecimalNumber> number = ParseValueText(text);
    if (!number) return std::nullopt;
    return ScaledValue(*number);
}

}  // namespace pelmorad
