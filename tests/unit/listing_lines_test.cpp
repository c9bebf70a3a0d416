// Splitting a catalogue text into the entries that make the lines of the listing, for
// texts that the library's own catalogue never has.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/listing.h"

namespace {

// The lines as PrintCompo shows them: the first entry after the prefix and before ":".
// Every line asked for sees the same count, and the line past the last has no entry.
std::vector<std::u16string> linesOf(std::u16string_view catalogue) {
    const std::int32_t count = kovask::listingLine(catalogue, 0).count;
    std::vector<std::u16string> lines;
    for (std::int32_t line = 0; line <= count; ++line) {
        const kovask::ListingLine found = kovask::listingLine(catalogue, line);
        EXPECT_EQ(found.count, count) << "line " << line;
        if (line == count) {
            EXPECT_TRUE(found.entry.empty());
            break;
        }
        lines.emplace_back(line == 0 ? std::u16string(kovask::kListingPrefix) + std::u16string(found.entry) + u":"
                                     : std::u16string(found.entry));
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
    for (const Case& c : cases) EXPECT_EQ(linesOf(c.catalogue), c.lines) << c.catalogue.size();
}

TEST(ListingLines, TheCatalogueEndsWhereItsTextEnds) {
    const std::u16string_view text = u"PPage;Ione;Itwo;";
    EXPECT_EQ(linesOf(text.substr(0, 11)), (std::vector<std::u16string>{u"Components Kovask: Page:", u"one"}));
    EXPECT_EQ(linesOf(text.substr(0, 10)), (std::vector<std::u16string>{u"Components Kovask: Page:"}));
}

// The catalogue is searched four units at a time: a ";" is found in every place of a group
// of four and after the last whole group, next to another one, and not taken for a unit
// that differs from it in one bit alone (":" in the lowest, U+803B in the top bit).
TEST(ListingLines, EverySemicolonIsFoundWhereverItStands) {
    for (std::size_t before = 0; before < 9; ++before) {
        const std::u16string item(before, u'x');
        const std::u16string catalogue = u"P" + item + u";I" + item + u";;";
        EXPECT_EQ(linesOf(catalogue), (std::vector<std::u16string>{u"Components Kovask: " + item + u":", item, u""}))
            << before << " units before the first one";
    }
    std::vector<std::u16string> adjacent(9, u"");
    adjacent[0] = u"Components Kovask: :";
    EXPECT_EQ(linesOf(u";;;;;;;;;"), adjacent);
    EXPECT_EQ(linesOf(u"P:\u803B:;I\u803B:\u803B;"),
              (std::vector<std::u16string>{u"Components Kovask: :\u803B::", u"\u803B:\u803B"}));
}
