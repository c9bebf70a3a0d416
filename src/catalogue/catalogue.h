// The palette: the catalogue text, its bitmaps, and the printable listing built from it.
#pragma once

#include <cstdint>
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

// The lines of the listing: one per entry of `catalogue` that ends with ";", the first
// unit of each dropped, the page line prefixed with "Components Kovask: ".
std::vector<std::u16string> listingLines(std::u16string_view catalogue);

// The line that follows the items: library name, initials, version, web address and
// description, joined by blanks.
std::u16string identityLine();

}  // namespace kovask
