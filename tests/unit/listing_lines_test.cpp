// Splitting a catalogue text into the entries that make the lines of the listing, for
// texts that the library's own catalogue never has.
#include <gtest/gtest.h>

#include <memory_resource>
#include <string>
#include <vector>

#include "catalogue/listing.h"

namespace {

// The lines as PrintCompo shows them: the first entry after the prefix and before ":".
std::vector<std::u16string> linesOf(std::u16string_view catalogue, std::size_t maxUnits) {
    std::pmr::vector<std::u16string_view> entries;
    kovask::listingEntries(catalogue.data(), maxUnits, entries);
    std::vector<std::u16string> lines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        lines.emplace_back(i == 0 ? std::u16string(kovask::kListingPrefix) + std::u16string(entries[i]) + u":"
                                  : std::u16string(entries[i]));
    }
    return lines;
}

}  // namespace

TEST(ListingLines, EveryEntryEndingWithASemicolonGivesOneLine) {
    struct Case {
        std::u16string catalogue;
        std::vector<std::u16string> lines;
    };
    const std::vector<Case> cases = {
        {.catalogue = u"", .lines = {}},
        {.catalogue = u"no semicolon at all", .lines = {}},
        {.catalogue = u"PPage;", .lines = {u"Components Kovask: Page:"}},
        // The first unit of each entry goes whatever it is.
        {.catalogue = u"XPage;Zitem;;9;", .lines = {u"Components Kovask: Page:", u"item", u"", u""}},
        // Text after the last ";" gives no line.
        {.catalogue = u"PPage;Ione;Itwo", .lines = {u"Components Kovask: Page:", u"one"}},
        {.catalogue = u";Ione;", .lines = {u"Components Kovask: :", u"one"}},
        {.catalogue = u"P;I;", .lines = {u"Components Kovask: :", u""}},
    };
    for (const Case& c : cases) {
        // The text ends at its NUL, within the units it may take.
        EXPECT_EQ(linesOf(c.catalogue, c.catalogue.size() + 1), c.lines) << c.catalogue.size();
    }
}

TEST(ListingLines, TheTextEndsAtItsNulOrItsLastUnit) {
    const std::u16string text = u"PPage;Ione;Itwo;";
    EXPECT_EQ(linesOf(text, 11), (std::vector<std::u16string>{u"Components Kovask: Page:", u"one"}));
    EXPECT_EQ(linesOf(text, 10), (std::vector<std::u16string>{u"Components Kovask: Page:"}));
    const std::u16string cut(u"PPage;Ione;\0Itwo;", 17);
    EXPECT_EQ(linesOf(cut, cut.size()), (std::vector<std::u16string>{u"Components Kovask: Page:", u"one"}));
}
