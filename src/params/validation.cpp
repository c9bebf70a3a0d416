#include "params/validation.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "base/errors.h"
#include "base/extended.h"
#include "base/host_text.h"
#include "base/number_text.h"
#include "base/unit_scan.h"
#include "kinds/kinds.h"
#include "params/checked_list.h"
#include "platform/platform.h"
#include "plugin/call_buffer.h"
#include "plugin/channel.h"
#include "text/local_text.h"
#include "valuelib/value_library.h"

namespace kovask {
namespace {

// ScratchBuffer: the work area in which the value-text library rewrites an electrical
// value, 5000 units.
constexpr std::size_t kScratchBufferUnits = 5000;

struct ValueText {
    StrVumToFloatFn toFloat;
    StrToStrVumFn normalise;
    char16_t* scratchBuffer;
};

// Whether `value` is exactly `text`: compared as a whole, in as many bytes as `text` has,
// which the compiler makes one or two compares of words.
template <std::size_t N>
bool isExactly(std::u16string_view value, const char16_t (&text)[N]) {
    return value.size() == N - 1 && std::memcmp(value.data(), text, (N - 1) * sizeof(char16_t)) == 0;
}

// Appends to `out` the normal form of a value the value-text library accepts; "0" for
// anything it rejects or that stands for a negative number. A value too long to be
// handed over with its NUL takes the fallback too: cutting it could make another valid
// value of it.
void NormaliseValueItem(CheckedList& out, std::u16string_view value, const ValueText& library,
                        std::u16string_view fallback) {
    if (value.size() > kScratchBufferUnits - 1) {
        out.append(fallback);
        return;
    }
    std::memcpy(library.scratchBuffer, value.data(), value.size() * sizeof(char16_t));
    library.scratchBuffer[value.size()] = u'\0';
    if (library.normalise(library.scratchBuffer, static_cast<std::int32_t>(kScratchBufferUnits)) != 0) {
        out.append(fallback);
        return;
    }
    const std::size_t start = out.length();
    const std::u16string_view normal = boundedText(library.scratchBuffer, kScratchBufferUnits);
    out.append(normal);
    // The library is trusted to terminate its text; should it not, hand it a terminated one.
    if (normal.size() == kScratchBufferUnits) library.scratchBuffer[kScratchBufferUnits - 1] = u'\0';
    const auto number = extendedNumber(library.toFloat(library.scratchBuffer));
    if (!number || *number < 0) {
        out.cutTo(start);
        out.append(fallback);
    }
}

bool passes(const ParameterRow& parameter, std::u16string_view value, const ComponentKindRow& row) {
    switch (parameter.rule) {
        case ValueRule::ZeroOrOne:
            return isExactly(value, u"0") || isExactly(value, u"1");
        case ValueRule::TrueOrFalse:
            return isExactly(value, u"true") || isExactly(value, u"false");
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

// The checks of one call, value by value as the split of the list finds them. The
// ScratchBuffer is taken with the first value: a list without any takes nothing.
class ValueChecks {
public:
    ValueChecks(platform::UnwindFrame& frame, const ComponentKindRow* row, StrVumToFloatFn toFloat,
                StrToStrVumFn normalise, std::size_t limit)
        : frame_(frame),
          row_(row),
          parameters_(row != nullptr ? row->parameters : std::span<const ParameterRow>()),
          library_{.toFloat = toFloat, .normalise = normalise, .scratchBuffer = nullptr},
          checked_(frame, limit) {}

    void check(std::u16string_view value) {
        if (count_ == 0) library_.scratchBuffer = scratchBuffer_.emplace(frame_, kScratchBufferUnits).data();
        if (count_ >= parameters_.size()) {
            checked_.append(value);
        } else if (const ParameterRow& parameter = parameters_[count_]; parameter.rule == ValueRule::ElectricalValue) {
            NormaliseValueItem(checked_, value, library_, parameter.fallback);
        } else {
            checked_.append(passes(parameter, value, *row_) ? value : parameter.fallback);
        }
        checked_.appendSeparator();
        ++count_;
    }

    // After the last value: the ScratchBuffer given back, and the list as checked; a list
    // shorter than the kind's rules is the list's index error.
    [[nodiscard]] std::u16string_view finish() {
        scratchBuffer_.reset();
        if (count_ < parameters_.size()) throw ListIndexError();
        return checked_.text();
    }

    [[nodiscard]] bool empty() const { return count_ == 0; }

private:
    platform::UnwindFrame& frame_;
    const ComponentKindRow* row_;
    std::span<const ParameterRow> parameters_;
    ValueText library_;
    std::optional<CallBuffer<char16_t>> scratchBuffer_;
    CheckedList checked_;
    std::size_t count_ = 0;
};

}  // namespace

void checkParameterValues(platform::UnwindFrame& frame, char16_t* buffer, std::int32_t capacity, std::uint32_t kind,
                          std::uint16_t language) {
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
    rememberLanguage(language);

    // One pass over the host's text, up to its NUL and never past the capacity: each value
    // is checked as soon as its ";" is found, and the list rewritten into a text of the
    // call's own; only a complete list reaches the host's buffer. Whatever follows the
    // last ";" is not a value.
    const std::size_t readable = capacity < 1 ? 0 : static_cast<std::size_t>(capacity);
    ValueChecks checks(frame, componentKind(kind), toFloat, normalise, readable == 0 ? 0 : readable - 1);
    std::size_t start = 0;
    scanUnits<ScanEnd::AtNul>(buffer, readable, u';', [&](std::size_t end) {
        checks.check({buffer + start, end - start});
        start = end + 1;
    });
    // An empty list has nothing to check and nothing to write back.
    if (checks.empty()) return;
    const std::u16string_view checked = checks.finish();
    HostTextWriter writer(buffer, capacity);
    writer.append(checked);
}

}  // namespace kovask
