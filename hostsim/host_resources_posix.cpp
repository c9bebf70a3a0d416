#include "hostsim/host_resources.h"
#include "hostsim/loader.h"
#include "platform/native_host.h"

namespace hostsim {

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

}  // namespace hostsim
