// How many GDI objects the process holds, to see a library's bitmaps pile up.
#pragma once

#include <cstdint>
#include <optional>

#include "hostsim/loader.h"

namespace refhost::validate {

// Under Windows the process's count (GetGuiResources), nothing where the system does not
// give it; natively the bitmaps that `library`'s stand-in system has handed out and not
// deleted.
std::optional<std::uint32_t> gdiObjects(const hostsim::Plugin& library);

}  // namespace refhost::validate
