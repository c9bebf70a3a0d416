// What the host can see of the resources the plug-in hands out and of its own process:
// whether a bitmap handle is alive, and how much memory the process has committed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Whether `handle` names a bitmap that exists now (GetObjectType under Wine; the native
// bitmap stand-in's table natively).
bool isLiveBitmap(std::uintptr_t handle);

// The bytes of private memory the process has committed; 0 where that cannot be told.
std::size_t committedMemory();

}  // namespace host
