/*
 * Turns a bitmap handle into top-down 0x00RRGGBB pixels, by one of two bodies chosen at compile
 * time. On Windows, GDI gives the size and then a 32-bit copy; elsewhere an export of the plug-in
 * gives the size and one hex digit per pixel, which indexes a palette. Either body returns nothing
 * when its query fails.
 */
#include "host_bitmap.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/bitmap_source.h"
#endif

namespace host {

#ifdef _WIN32

std::optional<BitmapPixels> readBitmap(const Plugin& /*plugin*/, std::uintptr_t handle) {
    auto* bitmap = reinterpret_cast<HBITMAP>(handle);
    BITMAP facts{};
    // GetObjectW returns the number of bytes it wrote; anything but a full BITMAP leaves no size
    // to work with.
    if (handle == 0 || GetObjectW(bitmap, sizeof(facts), &facts) != sizeof(facts)) return std::nullopt;
    BitmapPixels out;
    out.width = facts.bmWidth;
    out.height = facts.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = facts.bmWidth;
    info.bmiHeader.biHeight = -facts.bmHeight;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits per pixel a row needs no padding, so width times height words hold the whole
    // copy.
    std::vector<std::uint32_t> bgra(static_cast<std::size_t>(facts.bmWidth) * static_cast<std::size_t>(facts.bmHeight));
    HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(facts.bmHeight), bgra.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != facts.bmHeight) return std::nullopt;
    out.rgb.reserve(bgra.size());
    for (const std::uint32_t pixel : bgra) out.rgb.push_back(pixel & 0x00FFFFFFu);  // BI_RGB 32: 0x00RRGGBB
    return out;
}

#else

std::optional<BitmapPixels> readBitmap(const Plugin& plugin, std::uintptr_t handle) {
    using BitmapInfo = int (*)(std::uintptr_t, int*, int*, const char**);
    auto info = reinterpret_cast<BitmapInfo>(plugin.procedure("KovaskNativeBitmapInfo"));
    BitmapPixels out;
    const char* digits = nullptr;
    if (info == nullptr || info(handle, &out.width, &out.height, &digits) == 0) return std::nullopt;
    const auto count = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    out.rgb.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char digit = digits[i];
        // '0' to '9' give 0 to 9 and 'a' to 'f' give 10 to 15: 'c' is 99 - 97 + 10 = 12.
        const int index = digit <= '9' ? digit - '0' : digit - 'a' + 10;
        out.rgb.push_back(kovask::platform::kPalette[index & 15]);
    }
    return out;
}

#endif

}  // namespace host
