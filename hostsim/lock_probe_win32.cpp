// Under Windows the DLL shows no one its lock's depth.
#include "hostsim/lock_probe.h"

namespace hostsim {

std::optional<std::uint32_t> lockDepth() { return std::nullopt; }

}  // namespace hostsim
