// What the host can see of the resources the plug-in hands out and of its own process:
// whether a bitmap handle is alive, how many are, and how much memory the process has
// committed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace hostsim {

// Whether `handle` names a bitmap that exists now (GetObjectType under Wine; the native
// bitmap stand-in's table natively).
bool isLiveBitmap(std::uintptr_t handle);

// How many bitmaps the plug-in handed out that nobody has deleted yet: the native bitmap
// stand-in counts them. Windows keeps no such count that a host could read (GetGuiResources
// counts every GDI object of the process, and Wine answers 0 for it), so nothing there.
std::optional<int> liveBitmaps();

// The bytes of private memory the process has committed; 0 where that cannot be told.
std::size_t committedMemory();

}  // namespace hostsim
