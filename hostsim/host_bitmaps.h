// Bitmaps as a host sees them: a handle the plug-in handed out, read back into its
// colours, and the pixel maps in res/bitmaps that the build draws them from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/loader.h"

namespace hostsim {

// The standard 16-colour palette, 0xRRGGBB in index order.
inline constexpr std::uint32_t kStandardColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
inline constexpr std::uint32_t kMagentaIndex = 13;

// A picture, rows top down: palette indices or 0xRRGGBB colours, as its source gives.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // The value that most pixels have: the ground the drawing stands on.
    [[nodiscard]] std::uint32_t ground() const;
    // Palette indices turned into their colours.
    [[nodiscard]] Picture coloured() const;

    bool operator==(const Picture&) const = default;
};

// The colours of the bitmap behind `handle` (GetObjectW and GetDIBits under Wine, the
// native stand-in's record natively); nothing when `handle` is not a live bitmap. The
// handle is one that `plugin` handed out; without it, the test program's plug-in.
std::optional<Picture> readBitmap(const Plugin& plugin, std::uintptr_t handle);
std::optional<Picture> readBitmap(std::uintptr_t handle);

// A pixel of a pixel map: one lowercase hexadecimal digit naming a palette entry.
std::optional<std::uint32_t> paletteIndex(char digit);

// The palette indices of the pixel map `folder`/`name`.txt; nothing when it cannot be
// read or a row is not `width` hexadecimal digits.
std::optional<Picture> readPixelMap(const std::string& folder, const std::string& name);

}  // namespace hostsim
