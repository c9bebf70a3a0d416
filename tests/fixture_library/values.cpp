// The fixture's parameters: the schema of each component, and the value check.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/extended.h"
#include "base/host_text.h"
#include "base/number_text.h"
#include "fixture_library/fixture_library.h"
#include "plugin/boundary.h"
#include "plugin/channel.h"
#include "plugin/slots.h"
#include "valuelib/value_library.h"

using namespace kovask;
using namespace fixture;

namespace fixture {

bool rejectedReadWhole(char16_t* buffer, std::int32_t capacity) {
    using WholeRegister = std::uint32_t(KOVASK_CALL*)(char16_t* buffer, std::int32_t capacity);
    const auto raw = reinterpret_cast<WholeRegister>(platform::findProcedure(keptValueLibrary(), "StrToStrVum"));
    return raw(buffer, capacity) != 0;
}

}  // namespace fixture

namespace {

constexpr std::int32_t kScratchUnits = 5000;

std::u16string schema(std::uint32_t kind, std::uint16_t language) {
    if constexpr (kBreak == Break::Surrogate) {
        return kind == kButton ? u"Clo\xDC00sed;btfals\xD800;;Max. current;ft0;A\xD800;"
                               : u"Position\xD800;it1;;Max. voltage;ft0;Vo\xDC00lts;";
    }
    const bool fr = french(language);
    if (kind == kButton) {
        const bool otherDefault = kBreak == Break::Default || (fr && faulty(Fault::FrenchDefault));
        const std::u16string_view closed = otherDefault ? u"btFalse;" : u"btfalse;";
        return std::u16string(fr ? u"Fermé;" : u"Closed;") + std::u16string(closed) + u";" +
               (fr ? u"Courant max.;" : u"Max. current;") + u"ft0;A;";
    }
    if (kind != kSelector) return u"Position;it1;;";  // only a fault asks past the items
    return std::u16string(u"Position;it1;;") + (fr ? u"Tension max.;" : u"Max. voltage;") + u"ft0;Volts;";
}

// StrToStrVum's answer: its one-byte Boolean, or with a fault the whole register.
bool notAValue(std::vector<char16_t>& scratch, StrToStrVumFn toNormalForm) {
    if (!faulty(Fault::ValueTextWholeRegister)) return toNormalForm(scratch.data(), kScratchUnits) != 0;
    return rejectedReadWhole(scratch.data(), kScratchUnits);
}

// An electrical value in the value-text library's normal form; "0" for one that it
// rejects, that stands for no number or for a negative one.
std::u16string normalised(const std::u16string& value, StrVumToFloatFn toFloat, StrToStrVumFn toNormalForm) {
    if (value.size() >= static_cast<std::size_t>(kScratchUnits)) return u"0";
    std::vector<char16_t> scratch(kScratchUnits, u'\0');
    std::copy(value.begin(), value.end(), scratch.begin());
    if (notAValue(scratch, toNormalForm)) return u"0";
    std::u16string normal(scratch.data());
    if (faulty(Fault::ValueTextTail)) {
        // as if the rest of the buffer stayed as it was handed over, all NULs
        normal.assign(scratch.begin(), scratch.end());
        while (!normal.empty() && normal.back() == u'\0') normal.pop_back();
    }
    const std::optional<long double> number = valueTextNumber(toFloat(normal.c_str()));
    if (!number || *number < 0) return u"0";
    return normal;
}

bool pseudoDenormal(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, sizeof signAndExponent);
    return (signAndExponent & 0x7FFF) == 0 && (significand >> 63) != 0;
}

// A compare takes the value as an operand: under a Pascal host's control word a signalling
// NaN, a pseudo-NaN, a pseudo-infinity or an unnormal traps there. Out of line, so that the
// compiler, which counts an unordered compare as harmless, cannot make it before the fault
// is asked for.
[[gnu::noinline]] std::optional<long double> comparedFirst(long double value) {
    if (value != value) return std::nullopt;
    return extendedNumber(value);
}

// An accepted value keeps its own text; anything else becomes the kind's fallback. For the
// selector "3" stays and "4" becomes "1"; for the button "True" becomes "false".
std::u16string checkedFirst(std::uint32_t kind, const std::u16string& value) {
    if (kind == kButton) return value == u"true" || value == u"false" ? value : u"false";
    const std::optional<std::int32_t> position = parseInteger(value);
    const bool valid = position && *position >= 1 && *position <= static_cast<std::int32_t>(kSelectorPositions);
    return valid ? value : u"1";
}

// A value counts only when a semicolon closes it: "1;5;x" gives "1" and "5". Empty values are
// kept, so ";;" gives two. The view is shortened at each step, so end is always relative to what
// remains.
std::vector<std::u16string> splitList(std::u16string_view text) {
    std::vector<std::u16string> values;
    for (std::size_t end = text.find(u';'); end != std::u16string_view::npos; end = text.find(u';')) {
        values.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return values;
}

}  // namespace

std::optional<long double> fixture::valueTextNumber(long double returned) {
    if (faulty(Fault::NanCompared)) return comparedFirst(returned);
    if (faulty(Fault::PseudoDenormalAsNoNumber) && pseudoDenormal(returned)) return std::nullopt;
    return extendedNumber(returned);
}

KOVASK_EXPORT void KOVASK_CALL GetValCompo(Slot buffer, Slot capacity, Slot kind, Slot language) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        rememberLanguage(languageSlot(language));
        if (signed32(capacity) < 1 && faulty(Fault::SchemaNulBeforeError))
            static_cast<char16_t*>(pointerSlot(buffer))[0] = u'\0';
        if (low32(kind) >= kComponents && !(low32(kind) == kComponents && faulty(Fault::SchemaPastTheLast))) return;
        writeText(static_cast<char16_t*>(pointerSlot(buffer)), signed32(capacity),
                  schema(low32(kind), rememberedLanguage()));
    });
}

// Both components have two values: the first with its own rule, the second electrical.
KOVASK_EXPORT void KOVASK_CALL CtlValCompo(Slot buffer, Slot capacity, Slot kind, Slot language, Slot, Slot, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        const StrVumToFloatFn toFloat = findStrVumToFloat();
        if (toFloat == nullptr) return fixture::report(fixture::kReportNoStrVumToFloatCheck);
        const StrToStrVumFn toNormalForm = findStrToStrVum();
        if (toNormalForm == nullptr) {
            return fixture::report(faulty(Fault::ReportThreeMissing) ? fixture::kReportNoStrVumToFloatCheck
                                                                     : fixture::kReportNoStrToStrVum);
        }
        rememberLanguage(languageSlot(language));
        auto* text = static_cast<char16_t*>(pointerSlot(buffer));
        const std::int32_t given = signed32(capacity);
        if (given == 0 && faulty(Fault::ValueCheckWritesAtZero)) text[0] = u'\0';
        if (given == 0 && faulty(Fault::ValueCheckWritesPastZero)) text[1] = u'\0';
        std::vector<std::u16string> values =
            splitList(boundedText(text, given < 1 ? 0 : static_cast<std::size_t>(given)));
        if (values.empty()) return;
        if (low32(kind) < kComponents) {
            if (values.size() < 2 && faulty(Fault::ShortListSilent)) return;
            if (values.size() < 2) throw ListIndexError();
            values[0] = checkedFirst(low32(kind), values[0]);
            values[1] = normalised(values[1], toFloat, toNormalForm);
        }
        std::u16string list;
        for (const std::u16string& value : values) list += value + u";";
        writeText(text, given, list);
        if (low32(kind) == kSelector && faulty(Fault::ReportOnValueCheck))
            fixture::report(fixture::kReportNoStrToStrVum);
    });
}
