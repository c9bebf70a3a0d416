// The host's record layouts: the component record, the element record and the control
// descriptor, by their fields' offsets, with the readers and writers of their fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hostsim/field_access.h"

namespace hostsim {

// ComponentRecord layout as the host has it.
namespace record {
inline constexpr std::size_t kSize = 6680;
inline constexpr std::size_t kKind = 4;
inline constexpr std::size_t kName = 6;
inline constexpr std::size_t kWidth = 36;
inline constexpr std::size_t kHeight = 38;
inline constexpr std::size_t kFlags = 48;
inline constexpr std::size_t kPointCount = 50;
inline constexpr std::size_t kPoints = 52;
inline constexpr std::size_t kPointSize = 12;
inline constexpr std::size_t kParamTexts = 5666;
// Sets ParamTexts entry `index` (at most 16 units; shorter texts get a NUL).
void setParamText(void* component, std::size_t index, std::u16string_view text);
// Sets the entries from a value list "v0;v1;...;".
void setParamTexts(void* component, std::u16string_view valueList);
}  // namespace record

// ElementRecord layout.
namespace element {
inline constexpr std::size_t kSize = 152;
inline constexpr std::size_t kTag = 0;
inline constexpr std::size_t kType = 4;
inline constexpr std::size_t kComponentIndex = 8;
inline constexpr std::size_t kReserved = 12;
inline constexpr std::size_t kNumber = 16;
inline constexpr std::size_t kPinCount = 18;
inline constexpr std::size_t kPin0Tag = 24;
inline constexpr std::size_t kPin0Number = 28;
inline constexpr std::size_t kPin0Flag = 30;
inline constexpr std::size_t kPin1Tag = 36;
inline constexpr std::size_t kPin1Number = 40;
inline constexpr std::size_t kPin1Flag = 42;
inline constexpr std::size_t kPoint0 = 44;
inline constexpr std::size_t kPoint1 = 46;
inline constexpr std::size_t kValues = 72;
inline constexpr std::uint32_t kRecordTag = 0x2E808424;
inline constexpr std::size_t kValueCount = 10;
// The values by what the solver reads in them.
inline constexpr std::size_t kStateValue = 0;
inline constexpr std::size_t kUntilValue = 1;
inline constexpr std::size_t kMaxVoltageValue = 2;
inline constexpr std::size_t kMaxCurrentValue = 3;
inline constexpr std::size_t kPositionNumberValue = 4;
inline double value(const void* e, std::size_t i) { return read<double>(e, kValues + i * 8); }

// What ties one pin: the element it names, its flag, and the component's connection
// point (-1 for none of its own).
struct PinTie {
    std::uint16_t number = 0;
    std::uint8_t flag = 0;
    std::int16_t point = 0;
    bool operator==(const PinTie&) const = default;
};

// Every field the plug-in writes into an element. Values are kept as bit patterns, so that
// a signalling NaN passes through the host unchanged.
struct Fields {
    std::uint32_t tag = kRecordTag;
    std::uint16_t type = 0;
    std::uint32_t componentIndex = 0;
    std::uint32_t reserved = 0;
    std::uint16_t number = 0;
    std::uint16_t pinCount = 2;
    std::uint32_t pinTags[2] = {kRecordTag, kRecordTag};
    PinTie pins[2] = {};
    std::uint64_t values[kValueCount] = {};
    bool operator==(const Fields&) const = default;
};

Fields readFields(const void* record);
// Writes exactly the fields above; every other byte of the record keeps what it held.
void writeFields(void* record, const Fields& fields);
// One line: number, type, component, both pins with their points, and the values.
std::string describe(const Fields& fields);
}  // namespace element

// ControlDescriptor, the 99 bytes TypeCompoVisual writes.
namespace descriptor {
inline constexpr std::size_t kSize = 99;
inline constexpr std::size_t kLabel = 36;
inline constexpr std::size_t kLabelUnits = 31;  // a NUL ends a shorter label
// The label up to its NUL, read unit by unit: the descriptor need not be aligned.
std::u16string label(const void* descriptor);
}  // namespace descriptor

}  // namespace hostsim
