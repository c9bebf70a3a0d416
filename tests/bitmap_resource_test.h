// The bitmaps as the built library holds them, shared by the common cases and each
// platform's way of reading them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hostsim/host_bitmaps.h"

namespace bitmap_resource_test {

// The palette icon of the page and of every kind, IMAG1 on, then every kind's symbol,
// IMAGC2 on.
const std::vector<std::string>& bitmapNames();

// The pixel map of bitmap `name` in the sources.
std::optional<hostsim::Picture> sourceMap(const std::string& name);

// The colours of bitmap `name` as the built library holds it: under Windows the DLL's
// bitmap resource read straight from the module, natively the in-memory bitmap that the
// exports hand out; nullopt when there is none.
std::optional<hostsim::Picture> builtBitmap(const std::string& name);

}  // namespace bitmap_resource_test
