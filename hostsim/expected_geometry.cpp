#include "hostsim/expected_geometry.h"

#include "hostsim/expected_kinds.h"
#include "hostsim/host_records.h"

namespace hostsim {
namespace {

// The ring of the rotary switches (down the left edge, along the bottom, up the right
// edge), then the top point of each circuit.
std::vector<Point> rotaryPoints(std::size_t circuits) {
    std::vector<Point> points = {{0, 4},   {0, 11},  {0, 18},  {0, 25},  {4, 31},  {11, 31},
                                 {18, 31}, {25, 31}, {31, 25}, {31, 18}, {31, 11}, {31, 4}};
    const Point top[] = {{4, 0}, {11, 0}, {18, 0}, {25, 0}};
    points.insert(points.end(), top, top + circuits);
    return points;
}

// A DIL switch: a point per contact down each edge, 8 pixels apart from y = 2.
std::vector<Point> dilPoints(std::size_t contacts) {
    std::vector<Point> points;
    for (const std::int16_t x : {0, 23}) {
        for (std::size_t i = 0; i < contacts; ++i) points.emplace_back(x, static_cast<std::int16_t>(2 + 8 * i));
    }
    return points;
}

// The changeover switches: the double-pole one on a short symbol; the others stack their
// poles, numbering the left column's top three, the right column's top three, then the
// lower three of each, as far as their poles go.
std::vector<Point> changeoverPoints(std::size_t poles) {
    if (poles == 2) return {{0, 2}, {0, 8}, {0, 14}, {15, 2}, {15, 8}, {15, 14}};
    const std::vector<Point> stacked = {{0, 2},  {0, 10}, {0, 18}, {15, 2},  {15, 10}, {15, 18},
                                        {0, 26}, {0, 34}, {0, 42}, {15, 26}, {15, 34}, {15, 42}};
    return {stacked.begin(), stacked.begin() + static_cast<std::ptrdiff_t>(3 * poles)};
}

Layout layoutOf(const ExpectedKind& k) {
    switch (k.family) {
        case Family::Changeover:
            return {k.kind, 16, static_cast<std::int16_t>(k.poles == 2 ? 16 : 46), changeoverPoints(k.poles)};
        case Family::Dil:
            return {k.kind, 24, static_cast<std::int16_t>(8 * k.contacts - 2), dilPoints(k.contacts)};
        case Family::Rotary:
            return {k.kind, 32, 32, rotaryPoints(k.circuits)};
    }
    return {};
}

std::vector<Layout> allLayouts() {
    std::vector<Layout> layouts;
    for (const ExpectedKind& k : expectedKinds()) layouts.push_back(layoutOf(k));
    return layouts;
}

}  // namespace

const std::vector<Layout>& expectedLayouts() {
    static const std::vector<Layout> layouts = allLayouts();
    return layouts;
}

std::optional<Layout> expectedLayout(std::uint32_t kind) {
    const auto& layouts = expectedLayouts();
    if (kind >= layouts.size()) return std::nullopt;
    return layouts[kind];
}

void writeLayout(std::byte* record, const Layout& layout) {
    write<std::int16_t>(record, record::kWidth, layout.width);
    write<std::int16_t>(record, record::kHeight, layout.height);
    write<std::int16_t>(record, record::kPointCount, static_cast<std::int16_t>(layout.points.size()));
    for (std::size_t i = 0; i < layout.points.size(); ++i) {
        const std::size_t entry = record::kPoints + i * record::kPointSize;
        write<std::int16_t>(record, entry, layout.points[i].first);
        write<std::int16_t>(record, entry + 2, layout.points[i].second);
        write<std::uint8_t>(record, entry + 11, 0);
    }
}

}  // namespace hostsim
