/*
 * Reduces what catchFault caught to its code, dropping the instruction, address and flags.
 */
#include "hostsim/faults.h"

namespace hostsim {

std::optional<std::uint32_t> catchRaised(const std::function<void()>& body, const RaiseWatch& watch) {
    const std::optional<Caught> caught = catchFault(body, watch);
    if (!caught) return std::nullopt;
    return caught->code;
}

}  // namespace hostsim
