// The floating-point setting of a host written in Pascal: x87 control word 0x1372 and
// MXCSR 0x1900, that is invalid-operation, zero-divide and overflow trapping instead of
// giving NaN or infinity. The suite runs once with the usual setting and once with this
// one on every thread that calls the plug-in.
#pragma once

#include <cstdint>

namespace hostsim {

inline constexpr std::uint16_t kPascalControlWord = 0x1372;
inline constexpr std::uint32_t kPascalMxcsr = 0x1900;
// The control words Pascal hosts load: the runtime's own and 0x1332, which differs in bit 6
// only, a bit the x87 reads back as 1 whatever was loaded.
inline constexpr std::uint16_t kPascalControlWords[] = {kPascalControlWord, 0x1332};

// Takes the Pascal host's setting, for this thread and every thread started from now on,
// when the environment variable KOVASK_HOST_FPU is "pascal" (Windows only; natively the
// call does nothing). Whether it was taken.
bool takeHostFloatingPointSetting();

// Whether the Pascal host's setting is in force.
bool pascalFloatingPoint();

// While it lives, this thread runs with x87 control word `control` and the Pascal host's
// MXCSR (on x86 natively too, where a trap ends the test program with SIGFPE); then the
// setting it found is back, with the register stack empty and no exception pending.
class HostControlWord {
public:
    explicit HostControlWord(std::uint16_t control);
    ~HostControlWord();
    HostControlWord(const HostControlWord&) = delete;
    HostControlWord& operator=(const HostControlWord&) = delete;

private:
    std::uint16_t control_ = 0;
    std::uint32_t mxcsr_ = 0;
};

}  // namespace hostsim
