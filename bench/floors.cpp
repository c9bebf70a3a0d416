#include "bench/floors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "bench/lookups.h"
#include "hostsim/host_records.h"
#include "platform/abi.h"

namespace bench::floors {
namespace {

using StrVumToFloatFn = long double(KOVASK_CALL*)(const char16_t*);
using StrToStrVumFn = std::uint8_t(KOVASK_CALL*)(char16_t*, std::int32_t);

// Whether a value from the value-text library is a number, told by its bits: a host may
// unmask invalid-operation, on which a comparison with a signalling NaN, or with an
// encoding the x87 rejects, would trap. A number is an infinity (the integer bit alone
// under the top exponent), a zero or denormal (exponent 0), or a finite value with its
// integer bit.
bool isNumber(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    const unsigned exponent = signAndExponent & 0x7FFFU;
    if (exponent == 0x7FFFU) return significand == 1ULL << 63;
    return exponent == 0 || (significand >> 63) != 0;
}

// The host side's CurrentLanguage: stored by every floor whose export stores it.
std::atomic<std::uint16_t> floorLanguage{0};

// Bit n stands for language code n, so that one shift and one test tell whether a code is known.
constexpr std::uint64_t kKnownLanguages = (1ULL << 1) | (1ULL << 4) | (1ULL << 7) | (1ULL << 9) | (1ULL << 10) |
                                          (1ULL << 12) | (1ULL << 13) | (1ULL << 16) | (1ULL << 17) | (1ULL << 22) |
                                          (1ULL << 25) | (1ULL << 33) | (1ULL << 57);

// The language the texts are looked up in: the stored one when it is known, else English.
std::uint32_t textLanguage() {
    const std::uint16_t code = floorLanguage.load(std::memory_order_relaxed);
    // The range test comes first because a 64-bit shift by 64 or more is undefined. Code 7 has its
    // bit set and stays 7; code 2 has none and code 1033 is out of range, so both give 9.
    return code < 64 && ((kKnownLanguages >> code) & 1U) != 0 ? code : 9U;
}

// Holds the floor lock for a scope, so that every way out of the function gives it back; not
// copyable, since a copy would leave the lock a second time.
class Locked {
public:
    Locked() { floorLockEnter(); }
    ~Locked() { floorLockLeave(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// A text written under a limit: every piece copied as far as the limit allows.
class Writer {
public:
    // The limit leaves out the closing NUL: the buffer must have room for `limit` + 1 units.
    Writer(char16_t* buffer, std::size_t limit) : buffer_(buffer), limit_(limit) {}
    void add(std::u16string_view piece) {
        // length_ never passes limit_, so the subtraction cannot wrap; once the buffer is full,
        // `take` is 0 and further pieces are dropped.
        const std::size_t take = std::min(limit_ - length_, piece.size());
        std::memcpy(buffer_ + length_, piece.data(), take * sizeof(char16_t));
        length_ += take;
    }
    // A piece of a few units, unit by unit: cheaper than a copy of any length.
    void addShort(std::u16string_view piece) {
        const std::size_t take = std::min(limit_ - length_, piece.size());
        for (std::size_t i = 0; i < take; ++i) buffer_[length_ + i] = piece[i];
        length_ += take;
    }
    std::size_t end() {
        // Nothing is terminated before this call, and the NUL is not in the length returned.
        buffer_[length_] = u'\0';
        return length_;
    }

private:
    char16_t* buffer_;
    std::size_t limit_;
    std::size_t length_ = 0;
};

// The Until rule's least conversion, enough for the benchmark's values: an optional sign,
// digits with at most one separator among them; a number at or above 0 (-0 among them).
bool isNonNegativeTime(std::u16string_view value, char16_t separator) {
    std::size_t digits = 0;
    bool negative = false;
    bool nonZero = false;
    bool separated = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
            nonZero = nonZero || c != u'0';
        } else if (c == separator && !separated) {
            // A second separator falls through to the refusal below, so "1.2.3" is no time.
            separated = true;
        } else if (i == 0 && (c == u'-' || c == u'+')) {
            negative = c == u'-';
        } else {
            return false;
        }
    }
    // A minus sign is refused only with a digit other than 0: "-0" passes, "-0.5" with separator
    // '.' does not. A lone sign or separator has no digits and fails.
    return digits > 0 && !(negative && nonZero);
}

bool isPosition(std::u16string_view value, std::int32_t positions) {
    // Nine digits at most keep n at or below 999999999, within an int32, so the sum below cannot
    // overflow.
    if (value.empty() || value.size() > 9) return false;
    std::int32_t n = 0;
    for (const char16_t c : value) {
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c - u'0');
    }
    // Leading zeros are allowed: with 8 positions "007" passes as 7, while "0" and "9" fail.
    return n >= 1 && n <= positions;
}

// The value as its rule leaves it, into `out`: kept, its fallback, or its normal form.
void applyRule(Rule rule, std::int32_t positions, std::u16string_view value, char16_t* scratch, char16_t separator,
               StrVumToFloatFn toFloat, StrToStrVumFn normalise, Writer& out) {
    switch (rule) {
        case Rule::ZeroOrOne:
            // The length counts too: "1" is kept, but "01" becomes "0".
            out.addShort(value.size() == 1 && (value[0] == u'0' || value[0] == u'1') ? value : u"0");
            return;
        case Rule::Time:
            out.addShort(isNonNegativeTime(value, separator) ? value : u"5");
            return;
        case Rule::TrueOrFalse: {
            // The sizes are compared first so that memcmp stays inside the value; 8 and 10 are
            // bytes, two for each unit. The match is exact in case, so "True" becomes "false".
            const bool exact = (value.size() == 4 && std::memcmp(value.data(), u"true", 8) == 0) ||
                               (value.size() == 5 && std::memcmp(value.data(), u"false", 10) == 0);
            out.addShort(exact ? value : u"false");
            return;
        }
        case Rule::Position:
            out.addShort(isPosition(value, positions) ? value : u"1");
            return;
        case Rule::Electrical:
            // The only rule that leaves the switch: the others have written their value and
            // returned.
            break;
    }
    std::memcpy(scratch, value.data(), value.size() * sizeof(char16_t));
    scratch[value.size()] = u'\0';
    // Works in place on the scratch copy, so the host's list is untouched; any result but 0 gives
    // the fallback "0".
    if (normalise(scratch, 5000) != 0) {
        out.addShort(u"0");
        return;
    }
    // Measured up to the NUL only now, because the normal form may differ in length from the value
    // copied in.
    const std::u16string_view normal(scratch);
    const long double number = toFloat(scratch);
    out.add(std::isnan(number) || number < 0 ? u"0" : normal);
}

}  // namespace

std::size_t writeTexts(char16_t* buffer, std::size_t capacity, std::uint16_t language, std::span<const Piece> pieces) {
    const Locked lock;
    floorLanguage.store(language, std::memory_order_relaxed);
    // Text numbers run in blocks of a thousand for each language: text 12 in language 9 is 9012.
    // The store above must come first, as textLanguage reads what it left.
    const std::uint32_t base = textLanguage() * 1000U;
    // One unit is kept back for the NUL, so the capacity must be at least 1.
    Writer writer(buffer, capacity - 1);
    for (const Piece& p : pieces) writer.add(p.literal.empty() ? pluginText(base + p.text) : p.literal);
    return writer.end();
}

void checkValues(char16_t* buffer, std::int32_t capacity, std::uint16_t language, const ValueRules& rules) {
    const Locked lock;
    const auto toFloat = reinterpret_cast<StrVumToFloatFn>(valueTextFunction("StrVumToFloat"));
    const auto normalise = reinterpret_cast<StrToStrVumFn>(valueTextFunction("StrToStrVum"));
    floorLanguage.store(language, std::memory_order_relaxed);
    const char16_t separator = userDecimalSeparator();
    const auto readable = static_cast<std::size_t>(std::max(capacity, 0));
    const auto scratch = std::make_unique_for_overwrite<char16_t[]>(5000);
    // The new list is built apart from the host's buffer because a fallback can be longer than its
    // value ("x" becomes "false") and would overwrite values not yet read.
    std::array<char16_t, 256> checked;
    Writer out(checked.data(), std::min(checked.size() - 1, readable - 1));
    std::size_t value = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at < readable; ++at) {
        const char16_t unit = buffer[at];
        if (unit == u'\0') break;
        // A value is handled only when its ";" is reached. With the rules ZeroOrOne and Time,
        // "1;-3;abc;" becomes "1;5;abc;": "1" passes, "-3" falls back, and "abc" has no rule and
        // is kept.
        if (unit != u';') continue;
        const std::u16string_view text(buffer + start, at - start);
        if (value < rules.rules.size()) {
            applyRule(rules.rules[value], rules.positions, text, scratch.get(), separator, toFloat, normalise, out);
        } else {
            out.add(text);
        }
        out.addShort(u";");
        ++value;
        start = at + 1;
    }
    const std::size_t length = out.end();
    // The + 1 takes the NUL along; units of the host's buffer beyond it keep their old content.
    std::memcpy(buffer, checked.data(), (length + 1) * sizeof(char16_t));
}

void listingLine(std::int32_t line, std::uint16_t language, std::span<const Piece> catalogue,
                 std::u16string_view identityLine, const ListingTarget& target) {
    floorLanguage.store(language, std::memory_order_relaxed);
    constexpr std::size_t kBlockUnits = 300000;
    // The catalogue copied out of the block, which is given back before the listing is built.
    std::array<char16_t, 512> text;
    std::size_t length = 0;
    {
        const auto block = std::make_unique_for_overwrite<char16_t[]>(kBlockUnits);
        // Cut to the 512 units of `text`; an entry whose ";" lies beyond them is not counted.
        // writeTexts takes and leaves the lock itself.
        length = std::min(writeTexts(block.get(), kBlockUnits, floorLanguage.load(), catalogue), text.size());
        std::memcpy(text.data(), block.get(), length * sizeof(char16_t));
    }
    std::int32_t count = 0;
    std::size_t start = 0;
    std::u16string_view entry;
    for (std::size_t at = 0; at < length; ++at) {
        if (text[at] != u';') continue;
        if (count == line && at - start >= 2) entry = {text.data() + start + 1, at - start - 1};
        ++count;
        start = at + 1;
    }
    static constexpr std::array<std::byte, 10> kMinusOne = {
        std::byte{0}, std::byte{0}, std::byte{0},    std::byte{0},    std::byte{0},
        std::byte{0}, std::byte{0}, std::byte{0x80}, std::byte{0xFF}, std::byte{0xBF}};
    static constexpr std::array<std::byte, 10> kZero = {};
    // Past the end only the flag is set: the text and both numbers stay as the host had them.
    if (line > count) {
        *target.endFlag = 1;
        return;
    }
    Writer out(target.text, target.capacity - 1);
    if (line == 0) {
        out.add(u"Components Kovask: ");
        out.add(entry);
        out.add(u":");
    } else {
        out.add(line == count ? identityLine : entry);
    }
    out.end();
    std::memcpy(target.firstNumber, (line == 0 ? kMinusOne : kZero).data(), 10);
    std::memcpy(target.secondNumber, kMinusOne.data(), 10);
    *target.endFlag = 0;
}

namespace {

// One element's fields, as its family gives them; the fields every element has besides
// (the tags, the component, offset 12, the pin count) are written with them.
struct Contact {
    std::uint16_t type;
    std::uint16_t pin0Number;
    std::uint8_t pin0Flag;
    std::int16_t point0;
    std::uint16_t pin1Number;
    std::uint8_t pin1Flag;
    std::int16_t point1;
    double state;
    double until;
    double maxVoltage;
    double maxCurrent;
    double positionNumber;
};

template <class T>
void put(std::byte* at, std::size_t offset, T value) {
    std::memcpy(at + offset, &value, sizeof value);
}

void writeContact(std::byte* out, std::uint32_t component, std::uint16_t number, const Contact& c) {
    using namespace hostsim::element;
    put<std::uint32_t>(out, kTag, kRecordTag);
    put(out, kType, c.type);
    put(out, kComponentIndex, component);
    put<std::uint32_t>(out, kReserved, 0);
    put(out, kNumber, number);
    put<std::uint16_t>(out, kPinCount, 2);
    put<std::uint32_t>(out, kPin0Tag, kRecordTag);
    put(out, kPin0Number, c.pin0Number);
    put(out, kPin0Flag, c.pin0Flag);
    put<std::uint32_t>(out, kPin1Tag, kRecordTag);
    put(out, kPin1Number, c.pin1Number);
    put(out, kPin1Flag, c.pin1Flag);
    put(out, kPoint0, c.point0);
    put(out, kPoint1, c.point1);
    put(out, kValues + kStateValue * 8, c.state);
    put(out, kValues + kUntilValue * 8, c.until);
    put(out, kValues + kMaxVoltageValue * 8, c.maxVoltage);
    put(out, kValues + kMaxCurrentValue * 8, c.maxCurrent);
    put(out, kValues + kPositionNumberValue * 8, c.positionNumber);
    std::memset(out + kValues + (kPositionNumberValue + 1) * 8, 0, (kValueCount - kPositionNumberValue - 1) * 8);
}

constexpr std::uint16_t kSwitchContact = 11;
constexpr std::uint16_t kRotaryContact = 30000;
constexpr double kNoUntil = 1.0e37;

// The elements of one component from slot `out` on, the first numbered `first`.
void writeElements(std::byte* out, std::uint32_t component, std::uint16_t first, const hostsim::ExpectedKind& kind,
                   const std::array<double, 21>& v) {
    const auto at = [&](std::size_t e) { return out + e * hostsim::element::kSize; };
    const auto number = [&](std::size_t e) { return static_cast<std::uint16_t>(first + e); };
    switch (kind.family) {
        case hostsim::Family::Changeover:
            // Pole p: contact A from common point 3p to 3p + 1, contact B through A's pin 0
            // to 3p + 2, in the opposite state.
            for (std::size_t p = 0; p < kind.poles; ++p) {
                const std::uint16_t a = number(2 * p);
                const auto common = static_cast<std::int16_t>(3 * p);
                writeContact(at(2 * p), component, a,
                             {kSwitchContact, a, 1, common, a, 0, static_cast<std::int16_t>(common + 1), v[1], v[2],
                              v[3], v[4], 0.0});
                writeContact(at(2 * p + 1), component, static_cast<std::uint16_t>(a + 1),
                             {kSwitchContact, a, 1, -1, static_cast<std::uint16_t>(a + 1), 0,
                              static_cast<std::int16_t>(common + 2), 1.0 - v[1], v[2], v[3], v[4], 0.0});
            }
            break;
        case hostsim::Family::Dil:
            // Contact k from point k - 1 to point k - 1 + K, in the state of "Open k".
            for (std::size_t k = 0; k < kind.contacts; ++k) {
                const std::uint16_t n = number(k);
                writeContact(at(k), component, n,
                             {kSwitchContact, n, 1, static_cast<std::int16_t>(k), n, 0,
                              static_cast<std::int16_t>(k + kind.contacts), v[k + 1], kNoUntil, v[kind.contacts + 1U],
                              v[kind.contacts + 2U], 0.0});
            }
            break;
        case hostsim::Family::Rotary:
            // Circuit c: its first element from common point 12 + c to its first position
            // point, each further position tied to that element's pin 1.
            for (std::size_t c = 0; c < kind.circuits; ++c) {
                const std::uint16_t f = number(c * kind.positions);
                for (std::size_t p = 0; p < kind.positions; ++p) {
                    const std::uint16_t n = number(c * kind.positions + p);
                    const auto point = static_cast<std::int16_t>(c * kind.positions + p);
                    writeContact(at(c * kind.positions + p), component, n,
                                 {kRotaryContact, f, static_cast<std::uint8_t>(p == 0 ? 1 : 0),
                                  p == 0 ? static_cast<std::int16_t>(12 + c) : std::int16_t{-1}, n, 0, point, v[1],
                                  kNoUntil, v[2], v[3], static_cast<double>(p + 1)});
                }
            }
            break;
    }
}

}  // namespace

void expand(const void* components, const void* elements, std::uint16_t index, std::uint16_t& slot,
            std::uint16_t& counter, std::uint16_t language, const hostsim::ExpectedKind& row) {
    using namespace hostsim;
    const Locked lock;
    const auto toFloat = reinterpret_cast<StrVumToFloatFn>(valueTextFunction("StrVumToFloat"));
    const std::byte* records = nullptr;
    std::memcpy(&records, components, sizeof records);
    std::uint32_t recordCount = 0;
    std::memcpy(&recordCount, records - 4, 4);
    if (index >= recordCount) std::abort();
    const std::byte* record = records + std::size_t{index} * record::kSize;
    std::array<double, 21> vector{};
    std::uint16_t kind = 0;
    std::memcpy(&kind, record + record::kKind, 2);
    vector[0] = kind;
    for (std::size_t i = 0; i < 20; ++i) {
        char16_t text[17];
        std::memcpy(text, record + record::kParamTexts + i * 32, 32);
        text[16] = u'\0';
        long double value = toFloat(text);
        if (isNumber(value)) value = toFloat(text);
        vector[i + 1] = isNumber(value) ? static_cast<double>(value) : 0.0;
    }
    asm volatile("" : : "m"(vector) : "memory");
    floorLanguage.store(language, std::memory_order_relaxed);
    std::byte* array = nullptr;
    std::memcpy(&array, elements, sizeof array);
    std::uint32_t elementCount = 0;
    std::memcpy(&elementCount, array - 4, 4);
    const auto count = static_cast<std::uint16_t>(row.elements());
    if (std::uint32_t{slot} + count > elementCount) std::abort();
    writeElements(array + std::size_t{slot} * element::kSize, index, static_cast<std::uint16_t>(counter + 1), row,
                  vector);
    counter = static_cast<std::uint16_t>(counter + count);
    slot = static_cast<std::uint16_t>(slot + count - 1);
}

}  // namespace bench::floors
