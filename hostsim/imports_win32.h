// The entries of a module's import table, which a host points elsewhere to
// steer what the system answers the plug-in (its heap, its locale look-up) without a
// hook of the plug-in's own.
#pragma once

#include <windows.h>

namespace hostsim {

// Points `module`'s import of `name` from `library` (case-insensitive, "msvcrt.dll") at
// `standIn`; the entry it held before, or nullptr when the module imports no such name.
void* replaceImport(HMODULE module, const char* library, const char* name, void* standIn);

}  // namespace hostsim
