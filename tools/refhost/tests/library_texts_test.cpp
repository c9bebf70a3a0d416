// The one reading of the texts a library hands the host, which the commands and the
// validator's checks both stand on: what parses, and the reason given for what does not.
#include "refhost/host/library_texts.h"

#include <gtest/gtest.h>

#include <span>

#include "hostsim/text_conversion.h"

using namespace refhost;

namespace {

struct TextCase {
    const char16_t* text;
    const char* problem;  // empty: it parses
};

// Each case parses, or not, with the problem it names.
template <class Parse>
void expectProblems(std::span<const TextCase> cases, Parse parse) {
    // The problem text is fresh for each case, so a message left by one cannot hide a missing
    // message in the next.
    for (const TextCase& c : cases) {
        std::string problem;
        const bool parsed = parse(c.text, problem).has_value();
        EXPECT_EQ(problem, c.problem) << shown(c.text);
        // The result is held against the text the parser really gave, not the expected one: a
        // refusal must carry a reason, and a success must leave none.
        EXPECT_EQ(parsed, problem.empty()) << shown(c.text);
    }
}

TEST(LibraryTexts, CatalogueAPageAndItsItemsEachEndedBySemicolon) {
    const TextCase cases[] = {
        {u"PCommutators;ISwitch 2P;IDIL 8;", ""},
        {u"PCommutators;ISwitch 2P;IDIL 8", "the text does not end with \";\""},
        {u"PCommutators;", "a page entry and at least one item"},
        {u"XCommutators;ISwitch;", "the first entry is \"P\" and the page's name"},
        {u"PCommutators;ISwitch;Q;", "entry 2 is \"I\" and an item's name, not \"Q\""},
        {u"PCommutators;ISwitch;;", "entry 2 is \"I\" and an item's name, not \"\""},
        {u"PCommutators;;ISwitch;", "entry 1 is \"I\" and an item's name, not \"\""},
        {u";ISwitch;", "the first entry is \"P\" and the page's name"},
    };
    expectProblems(cases, parseCatalogue);
    std::string problem;
    const auto catalogue = parseCatalogue(u"PCommutators;ISwitch 2P;IDIL 8;", problem);
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(catalogue->page, u"Commutators");
    EXPECT_EQ(catalogue->items, (std::vector<std::u16string>{u"Switch 2P", u"DIL 8"}));
}

TEST(LibraryTexts, SchemaTriplesOfLabelTypedDefaultAndUnit) {
    // The text holds 21 triples, one more than the limit. It needs a named string because the case
    // below keeps only a pointer into it.
    const std::u16string twenty = [] {
        std::u16string s;
        for (int i = 0; i < 21; ++i) s += u"x;it0;;";
        return s;
    }();
    // "it1" reads as type i, the letter "t" and default "1", and an empty unit is accepted. A
    // default of exactly 16 characters is already refused.
    const TextCase cases[] = {
        {u"Position;it1;;Resistance;ft0.01;Ohm;Closed;btfalse;;", ""},
        {u"Position;it1;", "label, type and default, and unit for each parameter, each ending with \";\""},
        {u"", "label, type and default, and unit for each parameter, each ending with \";\""},
        {u"Position;st1;;", "parameter 0: a type f, b or i, then \"t\" and a default, not \"st1\""},
        {u"Position;i1;;", "parameter 0: a type f, b or i, then \"t\" and a default, not \"i1\""},
        {u"Value;ft1234567890123456;;", "parameter 0: a default that fits a parameter text of 16 units"},
        {twenty.c_str(), "at most 20 parameters"},
    };
    expectProblems(cases, parseSchema);
    std::string problem;
    const auto schema = parseSchema(u"Position;it1;;Resistance;ft0.01;Ohm;", problem);
    ASSERT_TRUE(schema.has_value());
    // The size is asserted, not just expected, because the lines below index the second entry.
    ASSERT_EQ(schema->size(), 2u);
    EXPECT_EQ((*schema)[1].label, u"Resistance");
    EXPECT_EQ((*schema)[1].type(), u'f');
    EXPECT_EQ((*schema)[1].defaultValue(), u"0.01");
    EXPECT_EQ((*schema)[1].unit, u"Ohm");
    // joinValues ends the last value with ";" too, the form in which value lists are typed.
    EXPECT_EQ(joinValues({u"1", u"0.01"}), u"1;0.01;");
}

// A reader sees U+FFFD for each lone surrogate, a verdict its unit; neither takes a
// separator or a character with it.
TEST(LibraryTexts, LoneSurrogatesAreReplacementCharactersToAReaderAndTheirUnitsInAVerdict) {
    struct Case {
        std::u16string_view text;
        const char* read;
        const char* verdict;
    };
    const Case cases[] = {
        {u"fals\xD800;", "fals\uFFFD;", "\"fals\\uD800;\""},
        {u"\xDC00-", "\uFFFD-", "\"\\uDC00-\""},
        {u"end\xD83D", "end\uFFFD", "\"end\\uD83D\""},
        {u"\xDE00\xD83D", "\uFFFD\uFFFD", "\"\\uDE00\\uD83D\""},  // the halves of a pair the wrong way round
        {u"\xD83D\xDE00;", "\U0001F600;", "\"\U0001F600;\""},     // a pair is one character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostsim::utf8(c.text), c.read) << c.verdict;
        EXPECT_EQ(shown(c.text), c.verdict);
    }
}

}  // namespace
