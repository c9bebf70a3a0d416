// Finding the separators of a wide text in one pass, eight units at a time: the listing
// looks for the ";" after every entry of the catalogue, the value check for the ";" after
// every value of the host's list and for the NUL that ends it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kovask {

// Whether a scan ends at the text's first NUL, or runs over all the units it is given.
enum class ScanEnd : std::uint8_t { AtLength, AtNul };

// Calls `onSeparator(at)` for every unit equal to `separator` among the first `length`
// units of `text`, in order, and returns the number of units scanned: `length`, or with
// ScanEnd::AtNul the position of the first NUL before it. Units may be read eight at a
// time while eight remain within `length`, so the whole of `length` must be readable.
template <ScanEnd end, class OnSeparator>
std::size_t scanUnits(const char16_t* text, std::size_t length, char16_t separator, OnSeparator&& onSeparator) {
    constexpr bool atNul = end == ScanEnd::AtNul;
    // Unit by unit the scan cost as much as the look-ups of the texts it runs over: where
    // the processor compares eight units at once (SSE2, the native build), they are
    // compared in a vector of the compiler's. The win32 build targets processors without
    // such registers, where the compiler would spell the vector out unit by unit at a
    // higher cost than the plain loop below. The instruction budgets hold the vector path
    // (./run bench --check) and the win32 build's counts the loop (--win32-counts).
    std::size_t at = 0;
#ifdef __SSE2__
    using EightUnits = std::uint16_t __attribute__((vector_size(16)));
    using TwoWords = std::uint64_t __attribute__((vector_size(16)));
    static_assert(std::endian::native == std::endian::little, "unit k is lane k");
    constexpr std::uint64_t kTops = 0x8000800080008000U;  // the top bit of each lane
    for (; length - at >= 8; at += 8) {
        EightUnits units;
        std::memcpy(&units, text + at, sizeof units);
        auto marks = units == static_cast<std::uint16_t>(separator);  // all ones where the unit is a separator
        if constexpr (atNul) marks |= units == static_cast<std::uint16_t>(0);
        TwoWords found;
        std::memcpy(&found, &marks, sizeof found);
        if ((found[0] | found[1]) == 0) continue;
        for (std::size_t half = 0; half < 2; ++half) {
            for (std::uint64_t lanes = found[half] & kTops; lanes != 0; lanes &= lanes - 1) {
                const std::size_t mark = at + half * 4 + static_cast<std::size_t>(std::countr_zero(lanes)) / 16;
                if (atNul && text[mark] == u'\0') return mark;
                onSeparator(mark);
            }
        }
    }
#endif
    for (; at < length; ++at) {
        if (atNul && text[at] == u'\0') return at;
        if (text[at] == separator) onSeparator(at);
    }
    return length;
}

}  // namespace kovask
