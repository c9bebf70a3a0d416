// The printable listing of the palette, one line per PrintCompo call: the page and item
// lines built from the catalogue, then the identity line, then the end flag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kovask {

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

// Where one listing line goes: the host's text buffer and capacity, its two 10-byte
// numbers and its one-byte end flag.
struct ListingLineTarget {
    char16_t* text;
    std::int32_t capacity;
    void* firstNumber;
    void* secondNumber;
    void* endFlag;
};

// Line `line` of the listing of the catalogue in CurrentLanguage. The catalogue is
// written into a block of the call's own under PluginLock (held only for that step);
// a line past the identity line sets the end flag alone, a negative line below the
// item count is the list's index error.
void writeListingLine(platform::UnwindFrame& frame, std::int32_t line, const ListingLineTarget& target);

}  // namespace kovask
