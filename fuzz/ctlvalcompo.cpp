// CtlValCompo with any kind, language, capacity and text, with the value-text library
// complete or lacking one of its functions. The list written back is computed here from
// the rules of each kind, with the value-text library called directly, and compared unit
// for unit; nothing past the capacity, and nothing at all where the call writes nothing.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "fuzz/harness.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/report_texts.h"

using namespace fuzz;

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The Until time: blanks, a sign, digits with a fraction after ".", an exponent, blanks.
// A number whose nearest double is infinite, or zero while the digits are not all zero,
// lies beyond the double range and does not convert.
std::optional<double> decimalOf(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    std::string plain;
    std::size_t i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) plain += static_cast<char>(text[i++]);
    std::size_t digits = 0;
    bool nonZero = false;
    const auto takeDigits = [&] {
        for (; i < end && isDigit(text[i]); ++i, ++digits) {
            plain += static_cast<char>(text[i]);
            nonZero = nonZero || text[i] != u'0';
        }
    };
    takeDigits();
    if (i < end && text[i] == u'.') {
        plain += '.';
        ++i;
        takeDigits();
    }
    if (digits == 0) return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) plain += static_cast<char>(text[i++]);
        if (i == end || !isDigit(text[i])) return std::nullopt;
        for (; i < end && isDigit(text[i]); ++i) plain += static_cast<char>(text[i]);
    }
    if (i != end) return std::nullopt;
    const double value = std::strtod(plain.c_str(), nullptr);
    if (std::isinf(value) || (value == 0 && nonZero)) return std::nullopt;
    return value;
}

std::u16string normalised(const std::u16string& value) {
    if (value.size() > 4999) return u"0";
    std::vector<char16_t> scratch(5000, u'\0');
    std::copy(value.begin(), value.end(), scratch.begin());
    if (session().strToStrVum(scratch.data(), 5000) != 0) return u"0";
    const std::u16string normal(scratch.data());
    const long double number = session().strVumToFloat(normal.c_str());
    if (std::isnan(number) || number < 0) return u"0";
    return normal;
}

// How many values each kind checks, and what value i becomes.
std::size_t ruleCount(std::uint32_t kind) { return hostsim::expectedKinds().at(kind).values(); }

std::u16string checked(std::uint32_t kind, std::size_t i, const std::u16string& value) {
    const hostsim::ExpectedKind& row = hostsim::expectedKinds().at(kind);
    if (row.family == hostsim::Family::Changeover) {
        if (i == 0) return value == u"0" || value == u"1" ? value : u"0";
        if (i == 1) {
            const auto time = decimalOf(value);
            return time && *time >= 0 ? value : u"5";
        }
        return normalised(value);
    }
    if (row.family == hostsim::Family::Dil) {
        if (i < row.contacts) return value == u"true" || value == u"false" ? value : u"false";
        return normalised(value);
    }
    if (i == 0) {
        const auto position = plainInteger(value);
        return position && *position >= 1 && *position <= row.positions ? value : u"1";
    }
    return normalised(value);
}

// The capacity: the whole buffer, the text without its NUL, any part of the buffer, or
// one below 1 (the most negative one among them).
std::int32_t capacityOf(int choice, std::uint32_t draw, std::size_t units, std::size_t textSize) {
    switch (choice) {
        case 0:
            return static_cast<std::int32_t>(units);
        case 1:
            return static_cast<std::int32_t>(textSize);
        case 2:
            return static_cast<std::int32_t>(draw % (units + 1));
        default:
            return draw % 2 == 0 ? INT32_MIN : -static_cast<std::int32_t>(draw % 1000);
    }
}

// The values of the list as the host gave it: up to its NUL, never past the capacity.
std::vector<std::u16string> givenValues(const std::vector<char16_t>& before, std::int32_t capacity, std::size_t units) {
    const std::size_t readable = capacity < 1 ? 0 : static_cast<std::size_t>(capacity);
    const auto first = before.begin();
    const std::u16string given(first,
                               std::find(first, first + static_cast<std::ptrdiff_t>(std::min(readable, units)), u'\0'));
    std::vector<std::u16string> values;
    for (std::size_t start = 0, end = given.find(u';'); end != std::u16string::npos; end = given.find(u';', start)) {
        values.push_back(given.substr(start, end - start));
        start = end + 1;
    }
    return values;
}

// The list the check writes back: each value its kind checks as its rule leaves it, the
// others as they were.
std::u16string checkedList(std::uint32_t kind, const std::vector<std::u16string>& values) {
    std::u16string list;
    for (std::size_t i = 0; i < values.size(); ++i) {
        list += kind < hostsim::kindCount() && i < ruleCount(kind) ? checked(kind, i, values[i]) : values[i];
        list += u';';
    }
    return list;
}

// With the full library: nothing reported; an empty list left as it was, a short one the
// list-index error, a complete one written back checked.
void expectChecked(std::optional<std::uint32_t> raised, const hostsim::TextBuffer& buffer,
                   const std::vector<char16_t>& before, std::int32_t capacity, std::uint32_t kind,
                   std::uint16_t language) {
    const bool untouched = unitsOf(buffer) == before;
    const std::vector<std::u16string> values = givenValues(before, capacity, buffer.capacity());
    if (values.empty()) {
        expect(!raised, "an empty list raised an error");
        expect(untouched, "an empty list was written back");
        expectLanguage(language);
        return;
    }
    if (kind < hostsim::kindCount() && values.size() < ruleCount(kind)) {
        expect(raised == hostsim::kListIndexError, "a short list did not raise the list-index error");
        expect(untouched, "a short list was written back");
        return;
    }
    expect(!raised, "a complete list raised an error");
    expectWrittenText(buffer.units(), before, capacity, checkedList(kind, values));
    expectLanguage(language);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const int libraryChoice = data.ConsumeIntegralInRange<int>(0, 9);
    const ValueLibrary library = libraryChoice == 8   ? ValueLibrary::NoStrVumToFloat
                                 : libraryChoice == 9 ? ValueLibrary::NoStrToStrVum
                                                      : ValueLibrary::Full;
    const auto kind = anyKind<std::uint32_t>(data);
    const std::uint16_t language = anyLanguage(data);
    const bool terminated = data.ConsumeBool();
    const auto slack = data.ConsumeIntegralInRange<std::size_t>(0, 3);
    const int capacityChoice = data.ConsumeIntegralInRange<int>(0, 3);
    const auto capacityDraw = data.ConsumeIntegral<std::uint32_t>();
    const WindowAnswer answer = anyWindowAnswer(data);
    SlotNoise slot(data);
    const hostsim::Slot kindSlot = slot(kind);
    const hostsim::Slot languageSlot = slot(language);
    const std::u16string text = anyText(data, 12000);

    // The host's buffer holds the text, its NUL if it has one, and a few units more.
    const std::size_t units = std::max<std::size_t>(text.size() + (terminated ? 1 : 0) + slack, 1);
    hostsim::TextBuffer buffer(units, text);
    if (!terminated && text.size() < units) buffer.units()[text.size()] = hostsim::TextBuffer::kMarker;
    const std::int32_t capacity = capacityOf(capacityChoice, capacityDraw, units, text.size());
    const std::vector<char16_t> before = unitsOf(buffer);
    const hostsim::Slot capacitySlot = slot(static_cast<std::uint32_t>(capacity));

    attach(library);
    answerReports(answer);
    const auto raised = call(
        [&] { api().CtlValCompo(buffer.address(), capacitySlot, kindSlot, languageSlot, ~hostsim::Slot{0}, 0, 1); });
    const std::vector<std::u16string> reports = takeReports();
    note("error", raised);
    note("buffer", buffer.snapshot());
    note("reports", reports);

    if (library != ValueLibrary::Full) {
        const std::u16string wanted = library == ValueLibrary::NoStrVumToFloat ? hostsim::report::kNoStrVumToFloat
                                                                               : hostsim::report::kNoStrToStrVum;
        expect(!raised, "a missing value-text function raised an error");
        expect(reports == reportsFor(answer, wanted), "a missing value-text function was not reported");
        expect(unitsOf(buffer) == before, "the buffer was written after a report");
        expectLanguage(9);
        return 0;
    }
    expect(reports == reportsFor(answer, u""), "a report with the value-text library in place");
    expectChecked(raised, buffer, before, capacity, kind, language);
    return 0;
}
