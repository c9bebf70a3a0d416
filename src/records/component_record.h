// The host's ComponentRecord: 6680 packed little-endian bytes per placed component, of
// which the library reads and writes only the fields below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/host_memory.h"

namespace kovask {

namespace component_record {
inline constexpr std::size_t kSize = 6680;
inline constexpr std::size_t kKind = 4;
inline constexpr std::size_t kName = 6;
inline constexpr std::size_t kNameUnits = 10;
inline constexpr std::size_t kWidth = 36;
inline constexpr std::size_t kHeight = 38;
inline constexpr std::size_t kFlags = 48;
inline constexpr std::size_t kPointCount = 50;
inline constexpr std::size_t kPoints = 52;
inline constexpr std::size_t kPointSize = 12;
inline constexpr std::size_t kPointX = 0;
inline constexpr std::size_t kPointY = 2;
inline constexpr std::size_t kPointFlag = 11;
inline constexpr std::size_t kParamTexts = 5666;
inline constexpr std::size_t kParamTextUnits = 16;
inline constexpr std::size_t kParamTextCount = 20;
}  // namespace component_record

// The record as the host copies it onto the stack for a call by value.
struct ComponentRecordBytes {
    std::byte bytes[component_record::kSize];
};
static_assert(sizeof(ComponentRecordBytes) == component_record::kSize);

inline std::uint16_t recordKind(const void* record) {
    return loadField<std::uint16_t>(record, component_record::kKind);
}

// Parameter text `index`: up to its NUL, all 16 units when it has none.
std::u16string recordParamText(const void* record, std::size_t index);

// Copies parameter text `index` into `text`, NUL-terminated: a 16-unit entry has no NUL
// of its own. The text ends at the first NUL; the units after it are the field's own.
void copyParamText(const void* record, std::size_t index, char16_t (&text)[component_record::kParamTextUnits + 1]);

}  // namespace kovask
