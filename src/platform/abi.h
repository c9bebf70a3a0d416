// How an export meets its caller: the calling convention, the width of a stack slot and
// the mark that makes a function visible outside the library.
#pragma once

#include <cstdint>

#ifdef _WIN32
#define KOVASK_CALL __stdcall
#define KOVASK_EXPORT extern "C"
#else
#define KOVASK_CALL
#define KOVASK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace kovask {

// One stack slot of an export: 32 bits in the DLL, pointer-wide in the native build so
// that the same signatures carry host addresses there too.
using Slot = std::uintptr_t;

}  // namespace kovask
