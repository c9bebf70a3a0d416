// A small RGB canvas for the pictures the reference host writes: bitmaps enlarged, the
// connection points marked on them and numbered in a tiny digit font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bitmaps.h"

namespace refhost {

class Image {
public:
    Image(int width, int height, std::uint32_t background);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& rgb() const { return rgb_; }

    void set(int x, int y, std::uint32_t colour);
    void fillRect(int x, int y, int w, int h, std::uint32_t colour);
    // `bitmap` with every pixel a square of `scale`, its top-left corner at (x, y).
    void drawScaled(const host::Picture& bitmap, int x, int y, int scale);
    // A ring of radius `r` and the given thickness centred on (cx, cy).
    void ring(int cx, int cy, int r, int thickness, std::uint32_t colour);
    // Decimal digits, each 3 x 5 cells of `cell` pixels with a cell of space between.
    void digits(int x, int y, const std::string& text, int cell, std::uint32_t colour);
    static int digitsWidth(const std::string& text, int cell) {
        return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * cell - cell;
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgb_;
};

// The image as PNG file bytes.
std::vector<std::uint8_t> pngBytes(const Image& image);

// Writes `bytes` to `path`; false when it cannot.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace refhost
