// The language the plug-in holds, as a host can see it without changing it: the label of
// a rotary switch's position control is text 81 in CurrentLanguage.
#pragma once

#include <cstdint>
#include <string>

#include "hostsim/exports.h"

namespace hostsim {

struct PositionControl {
    std::int32_t type = 0;  // what TypeCompoVisual returned: 3 for a rotary switch
    std::u16string label;
};

// TypeCompoVisual of a 12-position rotary switch into a fresh descriptor.
PositionControl positionControl(const Exports& api);

}  // namespace hostsim
