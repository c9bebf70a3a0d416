// Reading back a bitmap the plug-in handed out, as the host would draw it: its size and
// its pixels as RGB colours. Under Wine through GetObjectW and GetDIBits; natively
// through the plug-in's in-memory bitmaps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "loader.h"

namespace host {

struct BitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, rows from the top, `width` per row

    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The pixels of the live bitmap `handle`, or nothing when it is no bitmap.
std::optional<BitmapPixels> readBitmap(const Plugin& plugin, std::uintptr_t handle);

}  // namespace host
