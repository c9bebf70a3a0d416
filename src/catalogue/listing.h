// The printable listing of the palette, one line per PrintCompo call: the page and item
// lines built from the catalogue, then the identity line, then the end flag.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace kovask {

// What comes before the page's name on the first line of the listing.
inline constexpr std::u16string_view kListingPrefix = u"Components Kovask: ";

// The listing of a catalogue as one PrintCompo call needs it: how many lines it has, and
// the part of the line asked for that comes from the catalogue.
struct ListingLine {
    std::int32_t count = 0;
    // Entry `line` without its first unit and its ";", a view into the catalogue; empty
    // when the listing has no such line.
    std::u16string_view entry;
};

// Every entry of `catalogue` that ends with ";" is a line of the listing, found in one pass
// over the whole catalogue: counted, and the one numbered `line` kept. Line 0 is
// kListingPrefix, the first entry and ":"; line k is the k-th entry.
ListingLine listingLine(std::u16string_view catalogue, std::int32_t line);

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
// written into a block of the call's own under PluginLock (held only for that step) and
// copied out of it, the block given back before anything is written to the host;
// a line past the identity line sets the end flag alone, a negative line below the
// item count is the list's index error.
void writeListingLine(platform::UnwindFrame& frame, std::int32_t line, const ListingLineTarget& target);

}  // namespace kovask
