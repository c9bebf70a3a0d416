#include <windows.h>

#include "refhost/validate/checks/gdi_objects.h"

namespace refhost::validate {

std::optional<std::uint32_t> gdiObjects(const hostsim::Plugin&) {
    const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (count == 0) return std::nullopt;  // a process with a window has some: 0 is no answer
    return count;
}

}  // namespace refhost::validate
