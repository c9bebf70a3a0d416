// The floating-point setting of a host written in Pascal: x87 control word 0x1372 and
// MXCSR 0x1900, that is invalid-operation, zero-divide and overflow trapping instead of
// giving NaN or infinity. The suite runs once with the usual setting and once with this
// one on every thread that calls the plug-in.
#pragma once

#include <cstdint>

namespace host {

inline constexpr std::uint16_t kPascalControlWord = 0x1372;
inline constexpr std::uint32_t kPascalMxcsr = 0x1900;

// Takes the Pascal host's setting, for this thread and every thread started from now on,
// when the environment variable KOVASK_HOST_FPU is "pascal" (Windows only; natively the
// call does nothing). Whether it was taken.
bool takeHostFloatingPointSetting();

// Whether the Pascal host's setting is in force.
bool pascalFloatingPoint();

}  // namespace host
