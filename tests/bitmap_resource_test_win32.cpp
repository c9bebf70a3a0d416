// The bitmaps as Windows reads them from the DLL's resources: each stored once, in French,
// as a 4-bit bitmap with the standard palette.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostsim/expected_geometry.h"
#include "hostsim/fixture.h"
#include "hostsim/host_bitmaps.h"
#include "tests/bitmap_resource_test.h"

using namespace hostsim;
using bitmap_resource_test::bitmapNames;
using bitmap_resource_test::sourceMap;

namespace {

constexpr WORD kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);  // 1036

std::wstring wide(const std::string& name) { return {name.begin(), name.end()}; }

HMODULE pluginModule() { return static_cast<HMODULE>(plugin().module()); }

BOOL CALLBACK collectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
    return TRUE;
}

// The languages under which the module holds bitmap `name`.
std::vector<WORD> resourceLanguages(const std::string& name) {
    std::vector<WORD> found;
    EnumResourceLanguagesW(pluginModule(), MAKEINTRESOURCEW(2), wide(name).c_str(), collectLanguage,
                           reinterpret_cast<LONG_PTR>(&found));
    return found;
}

// The French bitmap resource `name` as stored: its header fields, its colour table and
// its pixels decoded from the 4-bit rows (stored bottom up).
struct StoredBitmap {
    BITMAPINFOHEADER header{};
    std::vector<std::uint32_t> colourTable;  // 0xRRGGBB
    Picture pixels;                          // palette indices
};

std::optional<StoredBitmap> storedBitmap(const std::string& name) {
    HRSRC found = FindResourceExW(pluginModule(), MAKEINTRESOURCEW(2), wide(name).c_str(), kFrench);
    if (found == nullptr) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(pluginModule(), found)));
    const DWORD size = SizeofResource(pluginModule(), found);
    StoredBitmap stored;
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    std::memcpy(&stored.header, data, sizeof(stored.header));
    const BITMAPINFOHEADER& h = stored.header;
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biBitCount != 4 || h.biWidth <= 0 || h.biHeight <= 0) {
        return stored;  // the test looks at the header and stops there
    }
    const std::size_t colours = h.biClrUsed == 0 ? 16 : h.biClrUsed;
    const std::size_t rowBytes = (static_cast<std::size_t>(h.biWidth) * 4 + 31) / 32 * 4;
    const std::size_t pixelsAt = h.biSize + colours * 4;
    if (colours > 16 || pixelsAt + rowBytes * static_cast<std::size_t>(h.biHeight) > size) return std::nullopt;
    for (std::size_t i = 0; i < colours; ++i) {
        const std::uint8_t* quad = data + h.biSize + i * 4;  // blue, green, red, 0
        stored.colourTable.push_back((std::uint32_t{quad[2]} << 16) | (std::uint32_t{quad[1]} << 8) | quad[0]);
    }
    stored.pixels.width = h.biWidth;
    stored.pixels.height = h.biHeight;
    for (int y = 0; y < h.biHeight; ++y) {
        const std::uint8_t* row = data + pixelsAt + rowBytes * static_cast<std::size_t>(h.biHeight - 1 - y);
        for (int x = 0; x < h.biWidth; ++x) {
            const std::uint8_t pair = row[x / 2];
            stored.pixels.pixels.push_back(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
        }
    }
    return stored;
}

}  // namespace

// The colours of bitmap `name` as the library holds it.
std::optional<Picture> bitmap_resource_test::builtBitmap(const std::string& name) {
    const auto stored = storedBitmap(name);
    if (!stored || stored->colourTable.size() != 16) return std::nullopt;
    return stored->pixels.coloured();
}

TEST(BitmapResources, EveryBitmapFrenchFourBitWithTheStandardPalette) {
    const std::vector<std::uint32_t> palette(std::begin(kStandardColours), std::end(kStandardColours));
    for (const std::string& name : bitmapNames()) {
        EXPECT_EQ(resourceLanguages(name), std::vector<WORD>{kFrench}) << name;
        const auto stored = storedBitmap(name);
        ASSERT_TRUE(stored.has_value()) << name << " is missing";
        const auto source = sourceMap(name);
        ASSERT_TRUE(source.has_value()) << name;
        EXPECT_EQ(stored->header.biWidth, source->width) << name;
        EXPECT_EQ(stored->header.biHeight, source->height) << name;
        EXPECT_EQ(stored->header.biPlanes, 1) << name;
        EXPECT_EQ(stored->header.biBitCount, 4) << name;
        EXPECT_EQ(stored->header.biCompression, static_cast<DWORD>(BI_RGB)) << name;
        EXPECT_EQ(stored->colourTable, palette) << name;
    }
    // Nothing else is stored as a bitmap, under these names or others.
    const std::size_t after = expectedLayouts().size() + 2;
    for (const std::string& name :
         {"IMAG" + std::to_string(after), "IMAGC" + std::to_string(after), std::string("IMAGC1")}) {
        EXPECT_EQ(FindResourceExW(pluginModule(), MAKEINTRESOURCEW(2), wide(name).c_str(), kFrench), nullptr) << name;
    }
}
