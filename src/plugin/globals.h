// The state that outlives a call. All three start at 0 when the library is loaded.
#pragma once

#include <atomic>
#include <cstdint>

namespace kovask {

// Written by exports that do not hold the lock (PrintCompo, and TypeCompoVisual through
// the text lookup), so it is atomic; relaxed ordering is enough for a lone code.
inline std::atomic<std::uint16_t> CurrentLanguage{0};

// Written by PElectro only, under PluginLock, and read under it.
inline std::uintptr_t HostWindow = 0;
inline std::uintptr_t ValueLibrary = 0;

}  // namespace kovask
