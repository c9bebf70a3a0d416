// Attaching to the host: PElectro's scan of the host's table of loaded libraries.
#pragma once

#include <cstdint>

namespace kovask {

// Runs under PluginLock. Finds the value-text library in the table the host's variable
// at `libraryTable` refers to, then takes over the host's windows and language. An entry
// with a zero handle reached by the scan is reported and changes nothing.
void attachToHost(std::uintptr_t applicationWindow, std::uintptr_t hostWindow, std::uint16_t language,
                  const void* libraryTable);

}  // namespace kovask
