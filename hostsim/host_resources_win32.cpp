#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include "hostsim/host_resources.h"

namespace hostsim {

bool isLiveBitmap(std::uintptr_t handle) { return GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) == OBJ_BITMAP; }

std::optional<int> liveBitmaps() { return std::nullopt; }

std::size_t committedMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    // The structure's size goes in before the call, and a failed call reads as 0.
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return counters.PagefileUsage;
}

}  // namespace hostsim
