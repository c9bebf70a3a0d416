// The calling convention natively: the platform's own, an export called as the function it
// is. Included by calling_convention.h.
#pragma once

#define KOVASK_HOST_CALL

namespace hostsim::detail {

template <class R, class... A>
R callExport(const char* /*name*/, const void* fn, A... args) {
    return reinterpret_cast<R (*)(A...)>(const_cast<void*>(fn))(args...);  // NOLINT
}

}  // namespace hostsim::detail
