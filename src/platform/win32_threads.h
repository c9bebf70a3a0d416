// The runtime lock of the C++ runtime's own code (win32_threads.cpp).
#pragma once

namespace kovask::platform {

// Called when the DLL is loaded: the lock is there for the first thread.
void attachRuntimeLock() noexcept;

// Called when the DLL is unloaded: the lock is given back unless a thread that is gone
// holds it, and from here on each last unlock gives it back again.
void detachRuntimeLock() noexcept;

}  // namespace kovask::platform
