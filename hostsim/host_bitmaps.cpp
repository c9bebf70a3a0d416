/*
 * Reads pictures from text, one character a pixel and one line a row, and works on their pixel
 * values. The text gives palette indices, which can then be turned into colours; the commonest
 * value can be found in either form.
 */
#include "hostsim/host_bitmaps.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace hostsim {

std::optional<std::uint32_t> paletteIndex(char digit) {
    if (digit >= '0' && digit <= '9') return static_cast<std::uint32_t>(digit - '0');
    if (digit >= 'a' && digit <= 'f') return static_cast<std::uint32_t>(digit - 'a' + 10);
    return std::nullopt;
}

std::uint32_t Picture::ground() const {
    std::map<std::uint32_t, std::size_t> counts;
    for (const std::uint32_t value : pixels) ++counts[value];
    // On a tie the lowest value wins: the map is in ascending order and max_element returns the
    // first of equals.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

Picture Picture::coloured() const {
    Picture shown = *this;
    // The mask keeps the index within 0 to 15, so a value of 17 takes colour 1.
    for (std::uint32_t& value : shown.pixels) value = kStandardColours[value & 0x0F];
    return shown;
}

std::optional<Picture> readBitmap(std::uintptr_t handle) { return readBitmap(plugin(), handle); }

std::optional<Picture> readPixelMap(const std::string& folder, const std::string& name) {
    std::ifstream file(folder + "/" + name + ".txt", std::ios::binary);
    if (!file) return std::nullopt;
    Picture picture;
    std::string line;
    while (std::getline(file, line)) {
        // Binary mode can leave the carriage return of a CRLF line, which would count as a pixel.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (picture.width == 0) picture.width = static_cast<int>(line.size());
        // The first row sets the width; a later row of another length refuses the whole map.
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

}  // namespace hostsim
