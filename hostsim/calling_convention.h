// How the host calls into a library: the one header that chooses between the platforms'
// calling conventions (calling_win32.h, calling_posix.h). Under Windows every call of an
// export goes through a helper that checks the stack pointer and the callee-saved
// registers after the call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hostsim {

using Slot = std::uintptr_t;

// A ComponentRecord passed by value: the host copies all 6680 bytes onto the stack.
struct RecordByValue {
    std::byte bytes[6680];
};

namespace detail {
// Hands a call that broke the calling convention to the handler in force.
void conventionBroken(const char* name, std::uint32_t problems, std::uint32_t slotBytes);
}  // namespace detail

}  // namespace hostsim

#ifdef _WIN32
#include "hostsim/calling_win32.h"
#else
#include "hostsim/calling_posix.h"
#endif
