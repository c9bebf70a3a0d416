#include "params/validation.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <span>
#include <string>

#include "base/errors.h"
#include "base/extended.h"
#include "base/host_text.h"
#include "base/number_text.h"
#include "kinds/kinds.h"
#include "platform/platform.h"
#include "plugin/call_buffer.h"
#include "plugin/channel.h"
#include "text/local_text.h"
#include "valuelib/value_library.h"

namespace kovask {
namespace {

using namespace std::string_view_literals;

// ScratchBuffer: the work area in which the value-text library rewrites an electrical
// value, 5000 units.
constexpr std::size_t kScratchBufferUnits = 5000;

struct ValueText {
    StrVumToFloatFn toFloat;
    StrToStrVumFn normalise;
    char16_t* scratchBuffer;
};

// Appends to `out` the normal form of a value the value-text library accepts; "0" for
// anything it rejects or that stands for a negative number. A value too long to be
// handed over with its NUL takes the fallback too: cutting it could make another valid
// value of it.
void NormaliseValueItem(std::pmr::u16string& out, std::u16string_view value, const ValueText& library,
                        std::u16string_view fallback) {
    if (value.size() > kScratchBufferUnits - 1) {
        out += fallback;
        return;
    }
    std::memcpy(library.scratchBuffer, value.data(), value.size() * sizeof(char16_t));
    library.scratchBuffer[value.size()] = u'\0';
    if (library.normalise(library.scratchBuffer, static_cast<std::int32_t>(kScratchBufferUnits)) != 0) {
        out += fallback;
        return;
    }
    const std::size_t start = out.size();
    out += boundedText(library.scratchBuffer, kScratchBufferUnits);
    // The library is trusted to terminate its text; should it not, hand it a terminated one.
    if (out.size() - start == kScratchBufferUnits) library.scratchBuffer[kScratchBufferUnits - 1] = u'\0';
    const auto number = extendedNumber(library.toFloat(library.scratchBuffer));
    if (!number || *number < 0) {
        out.resize(start);
        out += fallback;
    }
}

bool passes(const ParameterRow& parameter, std::u16string_view value, const ComponentKindRow& row) {
    switch (parameter.rule) {
        case ValueRule::ZeroOrOne:
            return value == u"0"sv || value == u"1"sv;
        case ValueRule::TrueOrFalse:
            return value == u"true"sv || value == u"false"sv;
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

    const std::size_t readable = capacity < 1 ? 0 : static_cast<std::size_t>(capacity);
    std::u16string_view text = boundedText(buffer, readable);
    // An empty list has nothing to check and nothing to write back.
    if (text.find(u';') == std::u16string_view::npos) return;

    // The values are checked in order and the list rewritten into a text of the call's
    // own; only a complete list reaches the host's buffer.
    const auto row = componentKind(kind);
    const std::span<const ParameterRow> parameters = row ? row->parameters : std::span<const ParameterRow>();
    CallBuffer<char16_t> scratchBuffer(frame, kScratchBufferUnits);
    const ValueText library{.toFloat = toFloat, .normalise = normalise, .scratchBuffer = scratchBuffer.data()};
    // A list of a few values fits on the stack; a longer one goes on to the call's heap.
    alignas(std::max_align_t) std::byte room[512];
    CallMemoryResource heap(frame);
    std::pmr::monotonic_buffer_resource arena(room, sizeof room, &heap);
    std::pmr::u16string checked(&arena);
    checked.reserve(text.size());
    std::size_t i = 0;
    for (std::size_t end = text.find(u';'); end != std::u16string_view::npos; end = text.find(u';'), ++i) {
        const std::u16string_view value = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (i >= parameters.size()) {
            checked += value;
        } else if (parameters[i].rule == ValueRule::ElectricalValue) {
            NormaliseValueItem(checked, value, library, parameters[i].fallback);
        } else {
            checked += passes(parameters[i], value, *row) ? value : parameters[i].fallback;
        }
        checked += u';';
    }
    if (i < parameters.size()) throw ListIndexError();
    scratchBuffer.reset();

    HostTextWriter writer(buffer, capacity);
    writer.append(checked);
}

}  // namespace kovask
