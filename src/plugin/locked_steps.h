// The two steps that run under PluginLock both as an export of their own and inside
// another export that holds the lock only while the step runs (PrintCompo, NumChgCompo).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kovask {

// GetCompo: store the language, write the catalogue.
void catalogueStep(platform::UnwindFrame& frame, char16_t* buffer, std::int32_t capacity, std::uint16_t language);

// ChangeCompo: store the language, check the index, write name and flag. Returns the
// export's answer, false.
std::uint8_t renameStep(platform::UnwindFrame& frame, std::uint16_t componentIndex, const void* components,
                        std::uint16_t language);

}  // namespace kovask
