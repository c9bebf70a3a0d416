// A bitmap handle under Windows is a GDI bitmap, its pixels read back through GetDIBits.
#include <windows.h>

#include "hostsim/host_bitmaps.h"

namespace hostsim {

std::optional<Picture> readBitmap(const Plugin& /*plugin*/, std::uintptr_t handle) {
    auto* bitmap = reinterpret_cast<HBITMAP>(handle);
    BITMAP info{};
    // GetObjectW returns the number of bytes it stored, so a live handle of another kind, such as
    // a pen, gives another count and is turned away like a dead one.
    if (handle == 0 || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info)) return std::nullopt;
    Picture picture{info.bmWidth, info.bmHeight, {}};
    picture.pixels.resize(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight));
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;  // rows top down
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), picture.pixels.data(), &request, DIB_RGB_COLORS);
    // Released before the row count is checked, so that the failing return does not keep the
    // screen's context.
    ReleaseDC(nullptr, screen);
    if (rows != info.bmHeight) return std::nullopt;
    // The top byte of a 32-bit BI_RGB pixel carries no colour; clearing it lets pixels compare
    // equal to palette colours.
    for (std::uint32_t& value : picture.pixels) value &= 0x00FFFFFF;  // 0x00RRGGBB
    return picture;
}

}  // namespace hostsim
