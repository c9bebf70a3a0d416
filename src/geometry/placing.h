// Placing and renaming a component in the host's array: the step MakeCompo, ChangeCompo
// and NumChgCompo share.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kovask {

enum class Placing : std::uint8_t { NameOnly, WithGeometry };

// Under PluginLock: store the language, take record `componentIndex` of the array the
// host's variable at `components` refers to (an index past its end is a range error),
// lay out its symbol and points when asked, then write its name and flag.
void placeAndName(platform::UnwindFrame& frame, std::uint16_t componentIndex, const void* components,
                  std::uint16_t language, Placing placing);

}  // namespace kovask
