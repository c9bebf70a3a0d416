// The native build's stand-in for an error raised to the host: the exception that an
// export throws to its caller, carrying the same code as the Windows exception.
#pragma once

#include <cstdint>

namespace kovask::platform {

struct __attribute__((visibility("default"))) RaisedError {
    std::uint32_t code;
};

}  // namespace kovask::platform
