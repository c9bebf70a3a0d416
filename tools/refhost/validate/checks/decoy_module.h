// Modules that lack value-text functions, to stand in the library table as "pelmorad.dll":
// an attach to one makes the library's look-ups fail, so that it reports them.
#pragma once

#include <cstdint>

#include "refhost/host/library_host.h"

namespace refhost::validate {

// A module that has neither value-text function: the library's own file, loaded as a
// value-text library; 0 when the library has one of the two names after all.
std::uint32_t decoyModule(LibraryHost& host);

// The validator's own library with StrVumToFloat alone (refhost_partial_valuetext beside
// refhost, built with it); 0 when it is not there.
std::uint32_t partialValueText(LibraryHost& host);

}  // namespace refhost::validate
