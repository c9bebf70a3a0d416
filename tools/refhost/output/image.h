// A small RGB canvas for the pictures the reference host writes: bitmaps enlarged, the
// connection points marked on them and numbered in a tiny digit font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/host_bitmaps.h"

namespace refhost {

// Pixels are red, green, blue and alpha; a colour is 0xRRGGBB and is drawn opaque.
class Image {
public:
    // An image of `background`, or transparent when there is none.
    Image(int width, int height, std::optional<std::uint32_t> background);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& rgba() const { return rgba_; }

    void set(int x, int y, std::uint32_t colour);
    void fillRect(int x, int y, int w, int h, std::uint32_t colour);
    // `bitmap` with every pixel a square of `scale`, its top-left corner at (x, y); pixels
    // of the colour `keyedOut` are not drawn, as a host that draws that colour transparent.
    void drawScaled(const hostsim::Picture& bitmap, int x, int y, int scale,
                    std::optional<std::uint32_t> keyedOut = std::nullopt);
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
    std::vector<std::uint8_t> rgba_;
};

// The image as PNG file bytes.
std::vector<std::uint8_t> pngBytes(const Image& image);

// Writes `bytes` to `path`; throws OutputError with the system's reason when it cannot.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace refhost
