/*
 * Describes a placed switch's position control in the caller's descriptor, driven by its row in
 * the kinds table. A kind with no row or no control type leaves before anything is written;
 * otherwise the colour goes in first and the family picks the remaining fields. Changeover kinds
 * get just their current position, read from the record's first parameter text, while rotary kinds
 * get a range, a step, a style and a label.
 */
#include "control/control.h"

#include <algorithm>

#include "base/errors.h"
#include "base/host_memory.h"
#include "base/number_text.h"
#include "kinds/kinds.h"
#include "records/component_record.h"
#include "text/local_text.h"

namespace kovask {
namespace {
constexpr std::size_t kLowest = 0;
constexpr std::size_t kValue = 8;  // the position, or N for a rotary switch
constexpr std::size_t kColour = 16;
constexpr std::size_t kStep = 24;
constexpr std::size_t kStyle = 32;
constexpr std::size_t kStyleFlag = 34;
// With its NUL the label can take 31 units, and 36 + 31 * 2 = 98, so it ends right where
// kLabelFlag begins.
constexpr std::size_t kLabel = 36;
constexpr std::size_t kLabelUnits = 30;
constexpr std::size_t kLabelFlag = 98;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint16_t kRotaryStyle = 3;
}  // namespace

void writeControlLabel(void* descriptor, std::u16string_view label) {
    const std::size_t units = std::min(label.size(), kLabelUnits);
    for (std::size_t i = 0; i < units; ++i) storeField<char16_t>(descriptor, kLabel + i * 2, label[i]);
    storeField<char16_t>(descriptor, kLabel + units * 2, u'\0');
}

std::int32_t describeControl(const void* record, void* descriptor) {
    const ComponentKindRow* const row = componentKind(recordKind(record));
    if (row == nullptr || row->controlType == 0) return 0;
    storeField<std::uint32_t>(descriptor, kColour, kWhite);
    if (row->family == ExpansionFamily::Changeover) {
        const auto position = parseInteger(recordParamText(record, 0));
        if (!position) throw ConversionError();
        storeField<double>(descriptor, kValue, static_cast<double>(*position));
        return row->controlType;
    }
    // Just rotary kinds get here, since the DIL row's controlType is 0; kind 5 stores 6.0 as N.
    storeField<double>(descriptor, kValue, static_cast<double>(row->positions));
    storeField<double>(descriptor, kLowest, 1.0);
    storeField<double>(descriptor, kStep, 1.0);
    storeField<std::uint16_t>(descriptor, kStyle, kRotaryStyle);
    writeControlLabel(descriptor, LocalText(kPositionControlLabelText));
    storeField<std::uint8_t>(descriptor, kStyleFlag, 0);
    storeField<std::uint8_t>(descriptor, kLabelFlag, 0);
    return row->controlType;
}

}  // namespace kovask
