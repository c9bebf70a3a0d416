// The floating-point state a call must leave as it found it, read without changing it,
// and the watch over the calls that broke the calling convention, which the host's call
// helper sees in the 32-bit Windows build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace refhost::validate {

struct FloatingPoint {
    std::uint16_t control = 0;
    std::uint16_t status = 0;
    std::uint16_t tags = 0xFFFF;  // every x87 register empty
    std::uint32_t mxcsr = 0;
};

FloatingPoint readFloatingPoint();
// Takes `control` and `mxcsr` on this thread, with no exception pending and the x87
// register stack empty.
void setFloatingPoint(std::uint16_t control, std::uint32_t mxcsr);
// What changed from `before` to `after`, in the bits of hostsim::convention.
std::uint32_t floatingPointProblems(const FloatingPoint& before, const FloatingPoint& after);

// A call that broke the convention, with what the watch compared.
struct BrokenCall {
    std::string exportName;
    std::uint32_t problems = 0;   // the bits of hostsim::convention
    FloatingPoint before;         // the setting the call was made under
    FloatingPoint after;          // as the call left it
    std::uint32_t slotBytes = 0;  // the bytes of its slots
    std::int32_t bytesLeft = 0;   // of them, those it left on the stack (negative: removed too many)
};
// The problems in words alone: "esp, x87 control word".
std::string problemNames(std::uint32_t problems);
// The problems of `call` within `mask`, in words and with the values compared: "x87
// control word 0x037F before the call, 0x027F after; esp: 12 bytes removed of 16".
std::string problemsShown(const BrokenCall& call, std::uint32_t mask);

// From now on a call that breaks the convention is noted instead of stopping the
// program, and the floating-point setting of the calling thread is put back after it.
void watchConventions();
// The calls noted since the last time, on any thread.
std::vector<BrokenCall> takeBrokenCalls();
// The setting that is put back on this thread after a call that changed it.
void expectFloatingPoint(const FloatingPoint& setting);

}  // namespace refhost::validate
