// Native builds only: what the raising variant's StrVumToFloat throws in place of the
// Windows exception 0xE0504C4D, so that a caller's fault handling can be tried natively.
#pragma once

#include <cstdint>
#include <exception>

namespace pelmorad {

inline constexpr std::uint32_t kFaultCode = 0xE0504C4DU;  // "PLM" in the customer range

// Visible, and with no out-of-line member, so that a caller in another shared object
// (one that only dlopen's the library) gets the same type information and catches it.
class __attribute__((visibility("default"))) ValueTextFault : public std::exception {
public:
    const char* what() const noexcept override { return "pelmorad: value-text fault 0xE0504C4D"; }
    std::uint32_t code() const noexcept { return kFaultCode; }
};

}  // namespace pelmorad
