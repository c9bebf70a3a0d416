// Splitting a catalogue text into the lines of the listing, for texts that the
// library's own catalogue never has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"

TEST(ListingLines, EveryEntryEndingWithASemicolonGivesOneLine) {
    struct Case {
        std::u16string catalogue;
        std::vector<std::u16string> lines;
    };
    const std::vector<Case> cases = {
        {u"", {}},
        {u"no semicolon at all", {}},
        {u"PPage;", {u"Components Kovask: Page:"}},
        // The first unit of each entry goes whatever it is.
        {u"XPage;Zitem;;9;", {u"Components Kovask: Page:", u"item", u"", u""}},
        // Text after the last ";" gives no line.
        {u"PPage;Ione;Itwo", {u"Components Kovask: Page:", u"one"}},
        {u";Ione;", {u"Components Kovask: :", u"one"}},
        {u"P;I;", {u"Components Kovask: :", u""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kovask::listingLines(c.catalogue), c.lines) << c.catalogue.size();
    }
}
