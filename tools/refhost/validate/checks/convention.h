// What a call broke of the calling convention, one file per platform: under Windows as the
// host's call helper saw it (convention_win32.cpp), natively from the floating-point state
// alone (convention_posix.cpp), since there the compiler keeps the rest.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "refhost/validate/checks/floating_point.h"

namespace refhost::validate {

// The problems of the call `what` in the bits of `mask`, and in words with the values
// compared and the export that caused them ("x87 control word 0x037F before the call,
// 0x027F after, by GetTypOp"); the floating-point state is `before`'s again afterwards.
std::pair<std::uint32_t, std::string> brokenConvention(std::uint32_t mask, const std::string& what,
                                                       const FloatingPoint& before);

// Why the stack slots and registers are not watched on this platform; nullptr where they are.
const char* conventionUnwatched();

}  // namespace refhost::validate
