#include "refhost/output/image.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "refhost/shell/exit_codes.h"

namespace refhost {
namespace {

// Rows of three cells, top to bottom, for 0 to 9.
constexpr std::uint8_t kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

// The buffer starts as zeros, alpha included, which is what makes an image without a background
// transparent.
Image::Image(int width, int height, std::optional<std::uint32_t> background)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    if (background) fillRect(0, 0, width, height, *background);
}

void Image::set(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Rows follow one another, four bytes a pixel: in an image 10 wide, (3, 2) starts at (2 * 10 +
    // 3) * 4 = 92.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    rgba_[at] = static_cast<std::uint8_t>(colour >> 16);
    rgba_[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    rgba_[at + 2] = static_cast<std::uint8_t>(colour);
    rgba_[at + 3] = 0xFF;
}

void Image::fillRect(int x, int y, int w, int h, std::uint32_t colour) {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) set(column, row, colour);
    }
}

void Image::drawScaled(const hostsim::Picture& bitmap, int x, int y, int scale, std::optional<std::uint32_t> keyedOut) {
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            if (bitmap.at(column, row) == keyedOut) continue;
            fillRect(x + column * scale, y + row * scale, scale, scale, bitmap.at(column, row));
        }
    }
}

// Compares squared distances, which avoids roots: r = 5 and thickness 2 colour the pixels with 9 <
// d <= 25. Keep thickness at or below r, because the square of a negative difference grows again.
void Image::ring(int cx, int cy, int r, int thickness, std::uint32_t colour) {
    const int outer = r * r;
    const int inner = (r - thickness) * (r - thickness);
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const int d = dx * dx + dy * dy;
            if (d <= outer && d > inner) set(cx + dx, cy + dy, colour);
        }
    }
}

void Image::digits(int x, int y, const std::string& text, int cell, std::uint32_t colour) {
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // The highest of the three bits is the left cell: 6 is binary 110, so left and
                    // middle are filled.
                    if ((kDigitRows[c - '0'][row] >> (2 - column) & 1) != 0) {
                        fillRect(x + column * cell, y + row * cell, cell, cell, colour);
                    }
                }
            }
        }
        // Other characters advance too, leaving a blank as wide as a digit.
        x += 4 * cell;
    }
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Cleared so that an older error is not reported as the reason for this failure.
    errno = 0;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then, as
    // well as a failed open.
    file.close();
    if (!file) {
        const std::string reason = errno != 0 ? std::generic_category().message(errno) : "the write failed";
        throw OutputError("cannot write " + path + ": " + reason);
    }
}

}  // namespace refhost
