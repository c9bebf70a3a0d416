// A bitmap handle natively is one of the plug-in's platform layer, whose pixel map names a
// palette entry per pixel.
#include "hostsim/host_bitmaps.h"
#include "platform/native_host.h"

namespace hostsim {

std::optional<Picture> readBitmap(const Plugin& plugin, std::uintptr_t handle) {
    Picture picture;
    const char* digits = nullptr;
    if (plugin.system().bitmapInfo(handle, &picture.width, &picture.height, &digits) != 1) return std::nullopt;
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = paletteIndex(digits[i]);
        if (!index) return std::nullopt;
        picture.pixels.push_back(kStandardColours[*index]);
    }
    return picture;
}

}  // namespace hostsim
