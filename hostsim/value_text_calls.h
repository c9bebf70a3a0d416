// The value-text library's two functions as the host process calls them, by the
// convention the plug-in calls them with too: stdcall under Windows.
#pragma once

#include <cstdint>

#include "hostsim/calling_convention.h"

namespace hostsim {

using StrVumToFloatFunction = long double(KOVASK_HOST_CALL*)(const char16_t* text);
using StrToStrVumFunction = std::uint8_t(KOVASK_HOST_CALL*)(char16_t* buffer, std::int32_t capacity);

}  // namespace hostsim
