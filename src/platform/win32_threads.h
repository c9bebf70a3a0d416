// The thread functions the C++ runtime's own code calls (win32_threads.cpp).
#pragma once

namespace kovask::platform {

// Runs the destructors of the calling thread's runtime data, as a thread library does when
// a thread ends: called when the loader tells the DLL that a thread leaves, or that the
// DLL is unloaded.
void endThreadData() noexcept;

}  // namespace kovask::platform
