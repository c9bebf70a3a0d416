/*
 * Builds Picture values from two sources, so that what was drawn can be held against what it was
 * drawn from. readBitmap gives 0xRRGGBB colours: on Windows from GDI, elsewhere from the digit
 * string of the plug-in's system layer, looked up in kStandardColours. readPixelMap parses a text
 * file and keeps the palette indices, so its result must pass through coloured() before the two
 * compare equal. Each reader gives nullopt at the first thing it cannot read, never a partly
 * filled picture.
 */
#include "hostsim/bitmaps.h"

#include <algorithm>
#include <fstream>
#include <map>

#ifdef _WIN32
#include <windows.h>
#endif

namespace host {
namespace {

// A pixel of a map: one lowercase hexadecimal digit naming a palette entry.
std::optional<std::uint32_t> paletteIndex(char digit) {
    if (digit >= '0' && digit <= '9') return static_cast<std::uint32_t>(digit - '0');
    if (digit >= 'a' && digit <= 'f') return static_cast<std::uint32_t>(digit - 'a' + 10);
    return std::nullopt;
}

}  // namespace

std::uint32_t Picture::ground() const {
    std::map<std::uint32_t, std::size_t> counts;
    for (const std::uint32_t value : pixels) ++counts[value];
    // The map runs in ascending order and max_element keeps the first of equals, so on a tie the
    // smallest value wins. There must be at least one pixel.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

Picture Picture::coloured() const {
    Picture shown = *this;
    // The mask keeps the lookup inside the sixteen entries; index 13, for example, becomes
    // 0xFF00FF.
    for (std::uint32_t& value : shown.pixels) value = kStandardColours[value & 0x0F];
    return shown;
}

std::optional<Picture> readBitmap(std::uintptr_t handle) { return readBitmap(plugin(), handle); }

#ifdef _WIN32

std::optional<Picture> readBitmap(const Plugin& /*plugin*/, std::uintptr_t handle) {
    auto* bitmap = reinterpret_cast<HBITMAP>(handle);
    BITMAP info{};
    // GetObjectW returns the number of bytes it stored, so a result of another size means that the
    // handle is not a usable bitmap.
    if (handle == 0 || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info)) return std::nullopt;
    Picture picture{info.bmWidth, info.bmHeight, {}};
    picture.pixels.resize(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight));
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;  // rows top down
    request.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so GetDIBits can fill the vector directly.
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), picture.pixels.data(), &request, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != info.bmHeight) return std::nullopt;
    for (std::uint32_t& value : picture.pixels) value &= 0x00FFFFFF;  // 0x00RRGGBB
    return picture;
}

#else

std::optional<Picture> readBitmap(const Plugin& plugin, std::uintptr_t handle) {
    Picture picture;
    const char* digits = nullptr;
    if (plugin.system().bitmapInfo(handle, &picture.width, &picture.height, &digits) != 1) return std::nullopt;
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // The digits run row after row without separators, width times height of them.
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = paletteIndex(digits[i]);
        if (!index) return std::nullopt;
        picture.pixels.push_back(kStandardColours[*index]);
    }
    return picture;
}

#endif

std::optional<Picture> readPixelMap(const std::string& folder, const std::string& name) {
    std::ifstream file(folder + "/" + name + ".txt", std::ios::binary);
    if (!file) return std::nullopt;
    Picture picture;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Width 0 means that no row has been read yet: the first one sets the width and the later
        // ones must match it. A file without rows gives an empty 0 by 0 picture, not nullopt.
        if (picture.width == 0) picture.width = static_cast<int>(line.size());
        if (static_cast<int>(line.size()) != picture.width) return std::nullopt;
        for (const char c : line) {
            const auto index = paletteIndex(c);
            if (!index) return std::nullopt;
            picture.pixels.push_back(*index);
        }
        ++picture.height;
    }
    return picture;
}

}  // namespace host
