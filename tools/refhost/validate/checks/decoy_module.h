// A module that has neither value-text function, to stand in the library table as
// "pelmorad.dll": the library's own file, loaded as a value-text library. An attach to it
// makes the library's look-ups fail, so that it reports them.
#pragma once

#include <cstdint>

#include "refhost/host/library_host.h"

namespace refhost::validate {

// Its module handle; 0 when the library has one of the two names after all.
std::uint32_t decoyModule(LibraryHost& host);

}  // namespace refhost::validate
