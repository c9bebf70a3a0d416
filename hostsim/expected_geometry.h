// Every kind's symbol size and connection points as a host's drawing of the symbols
// expects them, written down on the host's side apart from the plug-in, and what placing
// them writes into a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace hostsim {

using Point = std::pair<std::int16_t, std::int16_t>;

struct Layout {
    std::uint16_t kind;
    std::int16_t width;
    std::int16_t height;
    std::vector<Point> points;
};

// The layout of every kind of expected_kinds.h, in kind order.
const std::vector<Layout>& expectedLayouts();

// The layout of `kind`, or nothing for a kind the library does not have.
std::optional<Layout> expectedLayout(std::uint32_t kind);

// Writes `layout` into the record: Width, Height, PointCount, and X, Y and a zero Flag
// byte in each of the first PointCount entries, nothing else.
void writeLayout(std::byte* record, const Layout& layout);

}  // namespace hostsim
