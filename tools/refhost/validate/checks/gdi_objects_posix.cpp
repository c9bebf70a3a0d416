#include "refhost/validate/checks/gdi_objects.h"

namespace refhost::validate {

std::optional<std::uint32_t> gdiObjects(const hostsim::Plugin& library) {
    const int live = library.system().liveBitmaps();
    if (live < 0) return std::nullopt;
    return static_cast<std::uint32_t>(live);
}

}  // namespace refhost::validate
