// The fixture links the thread library, whose own thread-exit handling ends the runtime's
// thread data: the DLL entry point of the shared platform layer has nothing to add.
#include "platform/win32_threads.h"

namespace kovask::platform {
void endThreadData() noexcept {}
}  // namespace kovask::platform
