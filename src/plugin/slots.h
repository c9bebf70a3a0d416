// Decoding an export's stack slots: each export reads only the part of a slot that its
// contract names, whatever the other bits hold.
#pragma once

#include <cstdint>

#include "platform/abi.h"

namespace kovask {

inline std::uint16_t low16(Slot slot) { return static_cast<std::uint16_t>(slot & 0xFFFFu); }
inline std::uint32_t low32(Slot slot) { return static_cast<std::uint32_t>(slot & 0xFFFFFFFFu); }
inline std::int32_t signed32(Slot slot) { return static_cast<std::int32_t>(low32(slot)); }
// A one-byte Boolean: the low byte, tested against zero.
inline std::uint8_t lowByte(Slot slot) { return static_cast<std::uint8_t>(slot & 0xFFu); }
inline void* pointerSlot(Slot slot) { return reinterpret_cast<void*>(slot); }  // NOLINT

}  // namespace kovask
