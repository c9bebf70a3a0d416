#include "hostsim/host_resources.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#else
#include "hostsim/loader.h"
#endif

namespace host {

#ifdef _WIN32

bool isLiveBitmap(std::uintptr_t handle) { return GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) == OBJ_BITMAP; }

std::optional<int> liveBitmaps() { return std::nullopt; }

std::size_t committedMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return counters.PagefileUsage;
}

#else

bool isLiveBitmap(std::uintptr_t handle) {
    int width = 0;
    int height = 0;
    const char* pixels = nullptr;
    return plugin().system().bitmapInfo(handle, &width, &height, &pixels) != 0;
}

std::optional<int> liveBitmaps() { return plugin().system().liveBitmaps(); }

// Natively the sanitizers' own bookkeeping makes the figure meaningless; LeakSanitizer
// watches the heap there instead.
std::size_t committedMemory() { return 0; }

#endif

}  // namespace host
