// Natively the plug-in's system table tells how often the calling thread holds its lock.
#include "hostsim/loader.h"
#include "hostsim/lock_probe.h"
#include "platform/native_host.h"

namespace hostsim {

std::optional<std::uint32_t> lockDepth() { return plugin().system().lockDepth(); }

}  // namespace hostsim
