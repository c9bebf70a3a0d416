// What the DLL's platform layer (win32.cpp) and the C++ runtime's replacements
// (win32_runtime.cpp) give each other.
#pragma once

namespace kovask::platform {

// The C++ runtime's exception data for the calling thread: that of the innermost export
// call running on it (its unwind frame's), or nullptr outside every call (win32.cpp).
void* callExceptionData() noexcept;

// Gives back what the runtime took when the DLL was loaded (the emergency exception pool),
// when it is unloaded (win32_runtime.cpp).
void releaseRuntime() noexcept;

}  // namespace kovask::platform
