// The plug-in's bitmaps as pixel maps: the one source from which the build makes the
// Windows .bmp resources and the in-memory bitmaps of the POSIX layer.
#pragma once

#include <span>

namespace kovask::platform {

// One bitmap: rows top to bottom, each row `width` characters, one hexadecimal digit
// ('0'-'9', 'a'-'f') per pixel naming an entry of the standard 16-colour palette.
struct BitmapSource {
    const char* name;  // resource name, "IMAG1" ... "IMAGC9"
    int width;
    int height;
    const char* pixels;  // width * height digits, no separators
};

// The standard 16-colour palette in index order, as 0x00RRGGBB.
inline constexpr unsigned kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Every bitmap of res/bitmaps/, generated from there.
extern const std::span<const BitmapSource> kBitmapSources;

}  // namespace kovask::platform
