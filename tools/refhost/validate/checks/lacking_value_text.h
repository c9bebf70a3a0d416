// Modules to stand in the library table as "pelmorad.dll" that lack value-text functions,
// so that the reports of a missing function can be asked of any library.
#pragma once

#include <cstdint>

#include "refhost/host/library_host.h"

namespace refhost::validate {

// A module that has neither value-text function: the library's own file, loaded as a
// value-text library; 0 when it has one of them after all. An entry that names it as
// "pelmorad.dll" shows, through a report of the value check, which entry an attach took.
std::uint32_t decoyModule(LibraryHost& host);

// The validator's own library with StrVumToFloat alone (refhost_partial_valuetext beside
// refhost, built with it); 0 when it is not there.
std::uint32_t partialValueText(LibraryHost& host);

}  // namespace refhost::validate
