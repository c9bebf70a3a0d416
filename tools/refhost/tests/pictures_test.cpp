// The symbol pictures: as stored they are opaque; keyed out, the top-left colour is
// transparent and every other pixel is drawn as the bitmap has it.
#include "refhost/examine/pictures.h"

#include <gtest/gtest.h>

#include "refhost/tests/attached.h"

using namespace refhost;

namespace {

std::uint8_t alphaAt(const Image& image, int x, int y) {
    // Row-major RGBA, four bytes a pixel with alpha last: in an image 10 wide, pixel (2, 1) has
    // its alpha at (10 + 2) * 4 + 3 = 51.
    return image.rgba()
        [(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)) * 4 + 3];
}

TEST(Pictures, KeyedOutSymbolIsTransparentExactlyWhereTheTopLeftColourIs) {
    const Symbol symbol = attachedSession().symbol(0);
    ASSERT_TRUE(symbol.pixels.has_value());
    const hostsim::Picture& bitmap = *symbol.pixels;
    const Image keyed = keyedSymbol(symbol);
    const Image stored = enlargedSymbol(symbol);
    ASSERT_EQ(keyed.width(), stored.width());
    ASSERT_EQ(keyed.height(), stored.height());
    // What the enlarged bitmap leaves of the width, halved; the same margin is then used for the
    // rows.
    const int margin = (keyed.width() - bitmap.width * kSymbolScale) / 2;
    std::size_t transparent = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Samples the middle of the enlarged pixel's square: at scale 8, x = 2 covers margin +
            // 16 to margin + 23 and is read at margin + 20.
            const int px = margin + x * kSymbolScale + kSymbolScale / 2;
            const int py = margin + y * kSymbolScale + kSymbolScale / 2;
            const bool key = bitmap.at(x, y) == bitmap.at(0, 0);
            EXPECT_EQ(alphaAt(keyed, px, py), key ? 0 : 255) << x << ", " << y;
            EXPECT_EQ(alphaAt(stored, px, py), 255) << x << ", " << y;
            transparent += key ? 1 : 0;
        }
    }
    // Pixel (0, 0) matches itself, so this fails only for a bitmap without pixels, where the loops
    // would check nothing.
    EXPECT_GT(transparent, 0u);
    EXPECT_EQ(alphaAt(keyed, 0, 0), 0) << "the margin";
}

}  // namespace
