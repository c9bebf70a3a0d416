// The palette: the catalogue text, the icons, and the listing.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "hostsim/faults.h"
#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/text_conversion.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;

// The catalogue text the library gives for `language`. askText supplies the buffer and its
// capacity, and the lambda only passes them on to GetCompo.
std::u16string catalogueIn(LibraryHost& host, std::uint16_t language) {
    return askText([&](Slot buffer, std::size_t capacity) { host.api().GetCompo(buffer, capacity, language, 0); });
}

// Judges the form alone, language by language: texts of two languages are not compared with each
// other. What parseCatalogue writes to `problem` is added to the text shown when the parse gives
// nothing.
Outcome catalogueParses(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    for (const std::uint16_t language : run.inputs().languages) {
        const std::string what = "GetCompo, language " + std::to_string(language);
        run.step(what);
        const std::u16string text = catalogueIn(host, language);
        std::string problem;
        const auto catalogue = parseCatalogue(text, problem);
        verdict.expect(catalogue.has_value(), what, "a page entry \"P...;\" and item entries \"I...;\"",
                       shown(text) + (problem.empty() ? "" : ": " + problem));
    }
    return verdict.outcome();
}

// Whether the bitmap behind `handle` can be read: its size, or nothing.
std::optional<hostsim::Picture> picture(const LibraryHost& host, std::uintptr_t handle) {
    // 0 is what the library gives for no icon, so it counts as unreadable without asking
    // readBitmap.
    return handle == 0 ? std::nullopt : hostsim::readBitmap(host.plugin(), handle);
}

// Asks for one entry on each side of the valid range too. Entry 0 is the page, hence the count of
// items + 1: with 3 items `entries` is 4, entries 0 to 3 must have an icon, and -1 and 4 must give
// the handle 0. The count is signed so that the loop can start at -1.
Outcome iconsLoadAndFree(CheckRun& run) {
    LibraryHost& host = run.host();
    const std::int32_t entries = static_cast<std::int32_t>(host.items()) + 1;
    Verdict verdict;
    std::uintptr_t handle = 0;
    const Slot variable = reinterpret_cast<Slot>(&handle);
    for (std::int32_t entry = -1; entry <= entries; ++entry) {
        const std::string what = "ImagCompo, entry " + std::to_string(entry);
        run.step(what);
        // A value that is not 0, set again before each call: a library that leaves the variable
        // alone for an entry that does not exist then fails, instead of passing on an old 0.
        handle = 0xEEEE;
        host.api().ImagCompo(static_cast<Slot>(entry), variable, 0);
        const bool exists = entry >= 0 && entry < entries;
        if (!exists) {
            verdict.expect(handle == 0, what, "the handle 0: no such entry", "a handle " + std::to_string(handle));
            continue;
        }
        const auto icon = picture(host, handle);
        verdict.expect(icon && icon->width > 0 && icon->height > 0, what, "a bitmap that can be read",
                       "the handle " + std::to_string(handle));
        // SupImage is to set the variable to 0, so the handle is kept here; without the copy there
        // would be nothing left to ask whether the bitmap itself is gone.
        const std::uintptr_t given = handle;
        run.step("SupImage on the icon of entry " + std::to_string(entry));
        host.api().SupImage(variable);
        verdict.expect(handle == 0 && !picture(host, given), "SupImage on the icon of entry " + std::to_string(entry),
                       "the bitmap deleted and the variable 0",
                       handle != 0 ? "the variable " + std::to_string(handle) : "a bitmap still alive");
    }
    return verdict.outcome();
}

// What one PrintCompo call left behind. The 21 bytes are two ten-byte extended numbers, at 0 and
// 10, and the end flag at 20.
struct ListingLine {
    std::u16string text;
    bool bufferWritten = false;
    std::byte numbers[21];  // first, second, end flag
};

// The capacity of the buffer each listing line is asked into: a longer line is cut to
// kListingCapacity - 1 units and its NUL.
constexpr std::size_t kListingCapacity = 512;

// Both the text buffer and the number block are filled with a known pattern before the call, so
// that a call that writes nothing can be told from one that writes an empty text or zeros. The end
// line of listingRunsToItsEnd depends on this: it looks for the 0xEE bytes set here.
ListingLine listingLine(LibraryHost& host, std::uint32_t line) {
    hostsim::TextBuffer buffer(kListingCapacity);
    buffer.markAll();
    const std::vector<std::byte> before = buffer.snapshot();
    hostsim::GuardedBlock block(21);
    block.fill(std::byte{0xEE});
    std::byte* n = block.data();
    host.api().PrintCompo(0, buffer.address(), kListingCapacity, line, 9, 0, reinterpret_cast<Slot>(n),
                          reinterpret_cast<Slot>(n + 10), reinterpret_cast<Slot>(n + 20), 0);
    ListingLine out;
    out.bufferWritten = buffer.snapshot() != before;
    out.text = buffer.text();
    std::memcpy(out.numbers, n, 21);
    return out;
}

// -1 as an 80-bit extended, low byte first: the significand 0x8000000000000000, then sign and
// exponent 0xBFFF, which is the sign bit over the exponent bias 0x3FFF.
constexpr std::uint8_t kMinusOne[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF};
constexpr std::uint8_t kZero[10] = {};

// Only for the text of a verdict; whether the numbers are right is decided on their bytes.
std::string numbersShown(const std::byte* numbers) {
    return std::to_string(extendedToDouble(reinterpret_cast<const std::uint8_t*>(numbers))) + " and " +
           std::to_string(extendedToDouble(reinterpret_cast<const std::uint8_t*>(numbers + 10))) + ", end flag " +
           std::to_string(static_cast<int>(numbers[20]));
}

// Whether a listing line is `expected` as the buffer holds it: the whole line, or, when it
// is longer than the buffer, its first kListingCapacity - 1 units and the NUL. Line 0
// begins with a prefix of the library's own, so there only its end is known: the page and
// ":" when the line fits, else a start of them that reaches the buffer's last unit.
bool lineHeld(const std::u16string& got, const std::u16string& expected, bool pageLine) {
    // 511 units, since the NUL takes the last of the 512. For an item of 600 units the first 511
    // are compared; substr leaves a shorter one whole.
    const std::size_t room = kListingCapacity - 1;
    if (!pageLine) return got == expected.substr(0, room);
    // Below 511 units nothing was cut, so the whole page text must be at the end. More than 511
    // would leave no unit for the NUL.
    if (got.size() < room) return got.ends_with(expected);
    if (got.size() > room) return false;
    // At exactly 511 units the cut may fall anywhere in the page text. For "Ab:" the line may end
    // with "A", "Ab" or "Ab:". The search starts at 1 because the empty start would match every
    // line.
    for (std::size_t start = 1; start <= std::min(expected.size(), got.size()); ++start) {
        if (got.ends_with(std::u16string_view(expected).substr(0, start))) return true;
    }
    return false;
}

// The wording that goes with lineHeld, and it must follow the same limit: the note on the cut
// appears for an item or identity line from 512 units on.
std::string lineExpected(const std::u16string& expected, bool pageLine) {
    const std::string cut = expected.size() > kListingCapacity - 1
                                ? ", cut to its first " + std::to_string(kListingCapacity - 1) + " units"
                                : "";
    return pageLine ? "a line that ends with " + shown(expected) + " (or a start of it at the buffer's end)"
                    : shown(expected) + cut;
}

// Line 0 names the page, lines 1 to n the items, line n + 1 is the identity line, and the
// line after it sets the end flag and writes nothing else.
Outcome listingRunsToItsEnd(CheckRun& run) {
    LibraryHost& host = run.host();
    const Catalogue& catalogue = host.catalogue();
    const auto items = static_cast<std::uint32_t>(catalogue.items.size());
    const IdentityStrings identity = host.identity();
    const std::string identityLine = identity.libraryName + " " + identity.author + " " + identity.version + " " +
                                     identity.webAddress + " " + identity.description;
    Verdict verdict;
    // With 3 items the lines are 0 for the page, 1 to 3 for items[0] to items[2], 4 for the
    // identity line and 5 for the end.
    for (std::uint32_t line = 0; line <= items + 2; ++line) {
        const std::string what = "PrintCompo, line " + std::to_string(line);
        run.step(what);
        const ListingLine got = listingLine(host, line);
        if (line == items + 2) {
            // The 20 bytes before the flag must still hold the 0xEE that listingLine put there, so
            // a number written as 0 at the end line fails.
            const bool ended =
                got.numbers[20] == std::byte{1} && !got.bufferWritten &&
                std::all_of(got.numbers, got.numbers + 20, [](std::byte b) { return b == std::byte{0xEE}; });
            verdict.expect(ended, what, "the end flag 1, the buffer and both numbers as they were",
                           got.bufferWritten ? "the buffer written: " + shown(got.text) : numbersShown(got.numbers));
            break;
        }
        const std::u16string expected = line == 0       ? catalogue.page + u":"
                                        : line <= items ? catalogue.items[line - 1]
                                                        : hostsim::utf16(identityLine);
        verdict.expect(lineHeld(got.text, expected, line == 0), what, lineExpected(expected, line == 0),
                       shown(got.text));
        // Compared byte by byte, so another encoding of the same value, such as a negative zero,
        // does not pass. The identity line has the numbers of an item: 0 and -1.
        const bool numbersHeld = std::memcmp(got.numbers, line == 0 ? kMinusOne : kZero, 10) == 0 &&
                                 std::memcmp(got.numbers + 10, kMinusOne, 10) == 0 && got.numbers[20] == std::byte{0};
        verdict.expect(numbersHeld, what + ", its numbers", line == 0 ? "-1, -1, end flag 0" : "0, -1, end flag 0",
                       numbersShown(got.numbers));
    }
    return verdict.outcome();
}

// findCheck looks a check up by its first field and takes the first match, so each name must be
// unique across all groups.
const Check kChecks[] = {
    {"palette.catalogue-parses", "the catalogue text is a page entry and its item entries, in every language asked", 1,
     catalogueParses},
    {"palette.icons-load-and-free",
     "every catalogue entry has an icon that loads and that SupImage frees; entries beyond have none", 1,
     iconsLoadAndFree},
    {"palette.listing-runs-to-its-end",
     "PrintCompo gives the page, the items and the identity line with their numbers, then the end flag", 1,
     listingRunsToItsEnd},
};

}  // namespace

std::span<const Check> paletteChecks() { return kChecks; }

}  // namespace refhost::validate
