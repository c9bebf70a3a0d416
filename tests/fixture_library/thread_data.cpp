// The fixture links the thread library and libstdc++'s own exception data and pool: the
// DLL entry point of the shared platform layer has nothing of the runtime's to make or give back.
#include "platform/win32_runtime.h"
#include "platform/win32_threads.h"

namespace kovask::platform {
void attachRuntimeLock() noexcept {}
void detachRuntimeLock() noexcept {}
void releaseRuntime() noexcept {}
}  // namespace kovask::platform
