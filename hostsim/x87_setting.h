// The floating-point setting of the calling thread on x86, read and loaded by instruction;
// the platforms' host_floating_point files stand on it.
#pragma once

#include <cstdint>

namespace hostsim::x87_setting {

#if defined(__i386__) || defined(__x86_64__)
// Pending exception flags are cleared first: with the traps unmasked they would fire at
// the next floating-point instruction.
inline void load(std::uint16_t control, std::uint32_t mxcsr) {
    asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(control), "m"(mxcsr));
}

inline void store(std::uint16_t& control, std::uint32_t& mxcsr) {
    asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(control), "=m"(mxcsr));
}

// A trap abandons a call with values left on the register stack: start afresh.
inline void reset() { asm volatile("fninit"); }
#else
inline void load(std::uint16_t /*control*/, std::uint32_t /*mxcsr*/) {}
inline void store(std::uint16_t& /*control*/, std::uint32_t& /*mxcsr*/) {}
inline void reset() {}
#endif

}  // namespace hostsim::x87_setting
