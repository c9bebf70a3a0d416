// The bitmaps as the built library holds them: under Wine the DLL's bitmap
// resources read straight from the module, natively the in-memory bitmaps that the
// exports hand out. Both must be the pixel maps of the sources, and every symbol must
// mark the connection points of its kind.
#include "tests/bitmap_resource_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "hostsim/expected_geometry.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"

using namespace hostsim;
using bitmap_resource_test::bitmapNames;
using bitmap_resource_test::builtBitmap;
using bitmap_resource_test::sourceMap;

namespace bitmap_resource_test {

const std::vector<std::string>& bitmapNames() {
    static const std::vector<std::string> names = [] {
        const std::size_t kinds = expectedLayouts().size();
        std::vector<std::string> all;
        for (std::size_t n = 1; n <= kinds + 1; ++n) all.push_back("IMAG" + std::to_string(n));
        for (std::size_t n = 2; n <= kinds + 1; ++n) all.push_back("IMAGC" + std::to_string(n));
        return all;
    }();
    return names;
}

std::optional<Picture> sourceMap(const std::string& name) {
    return readPixelMap(KOVASK_SOURCE_DIR "/res/bitmaps", name);
}

}  // namespace bitmap_resource_test

namespace {

constexpr std::uint32_t kMagenta = kStandardColours[kMagentaIndex];

}  // namespace

TEST(BitmapResources, EachBitmapIsItsPixelMap) {
    for (const std::string& name : bitmapNames()) {
        const auto source = sourceMap(name);
        ASSERT_TRUE(source.has_value()) << name;
        const auto built = builtBitmap(name);
        ASSERT_TRUE(built.has_value()) << name;
        EXPECT_EQ(built->width, source->width) << name;
        EXPECT_EQ(built->height, source->height) << name;
        EXPECT_TRUE(*built == source->coloured()) << name << ": the pixels differ from the pixel map";
    }
}

namespace {

// The connection points PointCompo writes for a record of `kind`, and the symbol's size.
struct Placed {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::vector<Point> points;
};

Placed placed(std::uint16_t kind) {
    GuardedBlock component(record::kSize);
    write<std::uint16_t>(component.data(), record::kKind, kind);
    plugin().api().PointCompo(component.address());
    Placed out{read<std::int16_t>(component.data(), record::kWidth),
               read<std::int16_t>(component.data(), record::kHeight),
               {}};
    const auto count = read<std::int16_t>(component.data(), record::kPointCount);
    for (std::int16_t p = 0; p < count; ++p) {
        const std::size_t entry = record::kPoints + static_cast<std::size_t>(p) * record::kPointSize;
        out.points.emplace_back(read<std::int16_t>(component.data(), entry),
                                read<std::int16_t>(component.data(), entry + 2));
    }
    return out;
}

// On an edge that carries terminals, every pixel but the terminals' is magenta: a mark on
// the rim would read as one more terminal (stubs on the lower right of the triple pole).
void expectOnlyTerminalsOnTheirEdges(const Picture& symbol, const Placed& at, const std::string& name) {
    const auto onEdge = [&](const Point& p, int edge) {
        return edge == 0   ? p.first == 0
               : edge == 1 ? p.first == at.width - 1
               : edge == 2 ? p.second == 0
                           : p.second == at.height - 1;
    };
    for (int edge = 0; edge < 4; ++edge) {
        if (std::none_of(at.points.begin(), at.points.end(), [&](const Point& p) { return onEdge(p, edge); })) continue;
        for (std::int16_t y = 0; y < at.height; ++y) {
            for (std::int16_t x = 0; x < at.width; ++x) {
                const Point pixel{x, y};
                if (!onEdge(pixel, edge) || std::find(at.points.begin(), at.points.end(), pixel) != at.points.end())
                    continue;
                EXPECT_EQ(symbol.at(x, y), kMagenta) << name << ": a mark at (" << x << ", " << y << ") is no terminal";
            }
        }
    }
}

}  // namespace

TEST(BitmapResources, EverySymbolMarksTheConnectionPointsOfItsKind) {
    for (const Layout& layout : expectedLayouts()) {
        const std::string name = "IMAGC" + std::to_string(layout.kind + 2);
        const Placed at = placed(layout.kind);
        const auto symbol = builtBitmap(name);
        ASSERT_TRUE(symbol.has_value()) << name;
        ASSERT_EQ(symbol->width, at.width) << name;
        ASSERT_EQ(symbol->height, at.height) << name;
        EXPECT_EQ(symbol->at(0, 0), kMagenta) << name << ": top-left pixel";
        const std::uint32_t ground = symbol->ground();
        if (expectedKinds().at(layout.kind).family != Family::Rotary) {
            EXPECT_EQ(ground, kMagenta) << name << ": ground";
        }
        for (const auto& [x, y] : at.points) {
            ASSERT_TRUE(x >= 0 && x < symbol->width && y >= 0 && y < symbol->height)
                << name << " (" << x << ", " << y << ")";
            EXPECT_NE(symbol->at(x, y), ground) << name << ": no mark at the point (" << x << ", " << y << ")";
            EXPECT_NE(symbol->at(x, y), kMagenta) << name << ": no mark at the point (" << x << ", " << y << ")";
        }
        expectOnlyTerminalsOnTheirEdges(*symbol, at, name);
    }
}

namespace {

constexpr std::uint32_t kBlack = kStandardColours[0];
constexpr std::uint32_t kGrey = kStandardColours[7];
constexpr std::uint32_t kWhite = kStandardColours[15];

// The pixels joined to (x, y) that `belongs` accepts, each within `reach` pixels (in both
// directions) of another: reach 1 follows a line, reach 2 steps over the gaps of a dashed one.
std::vector<Point> region(const Picture& picture, Point from, int reach, const std::function<bool(Point)>& belongs) {
    std::vector<Point> found{from};
    std::vector<bool> seen(picture.pixels.size(), false);
    seen[static_cast<std::size_t>(from.second * picture.width + from.first)] = true;
    for (std::size_t next = 0; next < found.size(); ++next) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const Point p{static_cast<std::int16_t>(found[next].first + dx),
                              static_cast<std::int16_t>(found[next].second + dy)};
                if (p.first < 0 || p.second < 0 || p.first >= picture.width || p.second >= picture.height) continue;
                const auto at = static_cast<std::size_t>(p.second * picture.width + p.first);
                if (seen[at] || !belongs(p)) continue;
                seen[at] = true;
                found.push_back(p);
            }
        }
    }
    return found;
}

bool touches(const std::vector<Point>& shape, Point pixel) {
    return std::any_of(shape.begin(), shape.end(), [&](const Point& p) {
        return std::abs(p.first - pixel.first) <= 1 && std::abs(p.second - pixel.second) <= 1;
    });
}

}  // namespace

// A letter or digit (a blue, purple or olive mark of three pixels or more) stands on the
// ground alone: one that touches a wire, a frame or another label no longer reads.
TEST(BitmapResources, EveryLabelOnASymbolStandsClear) {
    const std::uint32_t labels[] = {kStandardColours[12], kStandardColours[5], kStandardColours[3]};
    for (const Layout& layout : expectedLayouts()) {
        const std::string name = "IMAGC" + std::to_string(layout.kind + 2);
        const auto symbol = builtBitmap(name);
        ASSERT_TRUE(symbol.has_value()) << name;
        for (int y = 0; y < symbol->height; ++y) {
            for (int x = 0; x < symbol->width; ++x) {
                const std::uint32_t colour = symbol->at(x, y);
                if (std::find(std::begin(labels), std::end(labels), colour) == std::end(labels)) continue;
                const Point at{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
                const auto mark =
                    region(*symbol, at, 1, [&](Point p) { return symbol->at(p.first, p.second) == colour; });
                if (mark.size() < 3) continue;  // a contact's blue end, which touches its stub
                for (int ny = std::max(0, y - 1); ny <= std::min(symbol->height - 1, y + 1); ++ny) {
                    for (int nx = std::max(0, x - 1); nx <= std::min(symbol->width - 1, x + 1); ++nx) {
                        const std::uint32_t next = symbol->at(nx, ny);
                        EXPECT_TRUE(next == colour || next == kMagenta || next == kWhite)
                            << name << ": the label at (" << x << ", " << y << ") touches (" << nx << ", " << ny << ")";
                    }
                }
            }
        }
    }
}

// The poles of a changeover switch move together, and the symbol says so: the grey dashes
// form one line, and it reaches the wire of every pole (the black line from its common
// point, point 3p, down to its lever).
TEST(BitmapResources, TheLinkageJoinsEveryPoleOfAChangeoverSwitch) {
    for (const Layout& layout : expectedLayouts()) {
        if (layout.kind > 2) continue;
        const std::string name = "IMAGC" + std::to_string(layout.kind + 2);
        const auto symbol = builtBitmap(name);
        ASSERT_TRUE(symbol.has_value()) << name;
        const auto colour = [&](Point p) { return symbol->at(p.first, p.second); };
        std::vector<Point> greys;
        for (std::int16_t y = 0; y < symbol->height; ++y)
            for (std::int16_t x = 0; x < symbol->width; ++x)
                if (colour({x, y}) == kGrey) greys.emplace_back(x, y);
        ASSERT_FALSE(greys.empty()) << name << ": no linkage";
        const auto linkage = region(*symbol, greys[0], 2, [&](Point p) { return colour(p) == kGrey; });
        EXPECT_EQ(linkage.size(), greys.size()) << name << ": the grey dashes fall apart";
        for (std::size_t common = 0; common < layout.points.size(); common += 3) {
            const auto pole = region(*symbol, layout.points[common], 1, [&](Point p) { return colour(p) == kBlack; });
            EXPECT_TRUE(std::any_of(pole.begin(), pole.end(), [&](Point p) { return touches(linkage, p); }))
                << name << ": the pole of point " << common << " is not linked";
        }
    }
}
