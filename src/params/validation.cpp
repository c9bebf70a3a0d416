#include "params/validation.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/errors.h"
#include "base/host_text.h"
#include "base/number_text.h"
#include "catalogue/kinds.h"
#include "params/value_list.h"
#include "platform/platform.h"
#include "plugin/channel.h"
#include "plugin/globals.h"
#include "valuelib/value_library.h"

namespace kovask {
namespace {

// The work area in which the value-text library rewrites an electrical value.
constexpr std::size_t kScratchUnits = 5000;

struct ValueText {
    StrVumToFloatFn toFloat;
    StrToStrVumFn normalise;
    char16_t* scratch;
};

// A value the value-text library accepts, in its normal form; "0" for anything it
// rejects or that stands for a negative number. A value too long to be handed over with
// its NUL takes the fallback too: cutting it could make another valid value of it.
std::u16string normaliseValueItem(const std::u16string& value, const ValueText& library, std::u16string_view fallback) {
    if (value.size() > kScratchUnits - 1) return std::u16string(fallback);
    std::memcpy(library.scratch, value.data(), value.size() * sizeof(char16_t));
    library.scratch[value.size()] = u'\0';
    if (library.normalise(library.scratch, static_cast<std::int32_t>(kScratchUnits)) != 0) {
        return std::u16string(fallback);
    }
    std::u16string normal(boundedText(library.scratch, kScratchUnits));
    // The library is trusted to terminate its text; should it not, hand it a terminated one.
    if (normal.size() == kScratchUnits) library.scratch[kScratchUnits - 1] = u'\0';
    const long double number = library.toFloat(library.scratch);
    if (std::isnan(number) || number < 0) return std::u16string(fallback);
    return normal;
}

bool passes(const ParameterRow& parameter, const std::u16string& value, const ComponentKindRow& row) {
    switch (parameter.rule) {
        case ValueRule::ZeroOrOne:
            return value == u"0" || value == u"1";
        case ValueRule::TrueOrFalse:
            return value == u"true" || value == u"false";
        case ValueRule::NonNegativeTime: {
            const auto time = parseDecimal(value, platform::decimalSeparator());
            return time && !std::isnan(*time) && *time >= 0;
        }
        case ValueRule::Position: {
            const auto position = parseInteger(value);
            return position && *position >= 1 && *position <= row.positions;
        }
        case ValueRule::ElectricalValue:
            break;
    }
    return true;
}

}  // namespace

void checkParameterValues(char16_t* buffer, std::int32_t capacity, std::uint32_t kind, std::uint16_t language) {
    const StrVumToFloatFn toFloat = findStrVumToFloat();
    if (toFloat == nullptr) {
        reportToHost(kReportNoStrVumToFloatCheck);
        return;
    }
    const StrToStrVumFn normalise = findStrToStrVum();
    if (normalise == nullptr) {
        reportToHost(kReportNoStrToStrVum);
        return;
    }
    CurrentLanguage.store(language, std::memory_order_relaxed);

    const std::size_t readable = capacity < 1 ? 0 : static_cast<std::size_t>(capacity);
    std::vector<std::u16string> values = splitValueList(boundedText(buffer, readable));
    // An empty list has nothing to check and nothing to write back.
    if (values.empty()) return;

    if (const auto row = componentKind(kind)) {
        const auto scratch = std::make_unique_for_overwrite<char16_t[]>(kScratchUnits);
        const ValueText library{toFloat, normalise, scratch.get()};
        for (std::size_t i = 0; i < row->parameters.size(); ++i) {
            if (i >= values.size()) throw ListIndexError();
            const ParameterRow& parameter = row->parameters[i];
            if (parameter.rule == ValueRule::ElectricalValue) {
                values[i] = normaliseValueItem(values[i], library, parameter.fallback);
            } else if (!passes(parameter, values[i], *row)) {
                values[i] = parameter.fallback;
            }
        }
    }

    HostTextWriter writer(buffer, capacity);
    for (const std::u16string& value : values) {
        writer.append(value);
        writer.append(u";");
    }
}

}  // namespace kovask
