// The palette: the catalogue text, its bitmaps, and the printable listing built from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace kovask {

// The page entry and the eight item entries in CurrentLanguage, written into the host's
// buffer under its capacity. The capacity is checked after the page text is looked up.
void writeCatalogue(char16_t* buffer, std::int32_t capacity);

// The palette bitmap of catalogue entry `entryIndex` ("IMAG" and entryIndex + 1), and the
// symbol of a component kind ("IMAGC" and kind + 2); 0 where no such bitmap exists.
std::uintptr_t paletteBitmap(std::int32_t entryIndex);
std::uintptr_t symbolBitmap(std::uint16_t kind);

// What comes before the page's name on the first line of the listing.
inline constexpr std::u16string_view kListingPrefix = u"Components Kovask: ";

// The listing's lines in their parts: for every entry of the catalogue at `text` (up to
// its NUL, never more than `maxUnits` units) that ends with ";", the entry without its
// first unit and its ";", as a view into `text`, added to `entries`. Line 0 is
// kListingPrefix, the first of them and ":"; line k is the k-th.
void listingEntries(const char16_t* text, std::size_t maxUnits, std::pmr::vector<std::u16string_view>& entries);

// Room for the identity line: five strings of at most 255 characters and four blanks.
using IdentityLineRoom = std::array<char16_t, 5 * 255 + 4>;

// The line that follows the items: library name, initials, version, web address and
// description, joined by blanks, written into `room`.
std::u16string_view identityLine(IdentityLineRoom& room);

}  // namespace kovask
