// The on-screen position control of a placed switch, described in the host's
// ControlDescriptor.
#pragma once

#include <cstdint>
#include <string_view>

namespace kovask {

// Fills the fields of the control type of the record's kind and returns the type: 1 for
// a changeover switch, 3 for a rotary switch, 0 (nothing written) otherwise. A
// changeover position text that is not an integer is a conversion error, raised after
// the colour is written.
std::int32_t describeControl(const void* record, void* descriptor);

// Writes the label at offset 36: at most its first 30 units, then a NUL.
void writeControlLabel(void* descriptor, std::u16string_view label);

}  // namespace kovask
