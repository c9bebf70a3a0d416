// The palette's bitmaps: one icon per catalogue entry and one symbol per kind, each a
// handle that then belongs to the host.
#pragma once

#include <cstdint>

namespace kovask {

// The palette bitmap of catalogue entry `entryIndex` ("IMAG" and entryIndex + 1), and the
// symbol of a component kind ("IMAGC" and kind + 2); 0 where no such bitmap exists.
std::uintptr_t paletteBitmap(std::int32_t entryIndex);
std::uintptr_t symbolBitmap(std::uint16_t kind);

}  // namespace kovask
