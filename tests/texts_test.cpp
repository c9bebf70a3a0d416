// The 403 localised texts as the built library holds them, and the language rules of the
// text lookup as the exports show them.
#include <gtest/gtest.h>

#include <map>

#include "hostsim/fixture.h"
#include "hostsim/languages.h"
#include "hostsim/source_texts.h"

using namespace hostsim;

namespace {

// The text numbers each language has, with gaps: 31 of them, which over thirteen languages makes
// the 403 texts.
constexpr std::uint16_t kNumbers[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                      16, 21, 36, 40, 41, 43, 44, 45, 46, 47, 48, 49, 79, 80, 81};

}  // namespace

TEST(Texts, EveryTextOfEveryLanguageIsInTheLibrary) {
    const auto texts = sourceTexts();
    // The total is pinned first: with each expected id then found once, no text can be left over
    // under an id the loops don't visit.
    ASSERT_EQ(texts.size(), 403u);
    for (const std::uint16_t language : kLanguages) {
        for (const std::uint16_t number : kNumbers) {
            // The language stands in the thousands, the number below: text 81 of language 10 is
            // 10081.
            const std::uint32_t id = language * 1000u + number;
            ASSERT_EQ(texts.count(id), 1u) << id;
            EXPECT_EQ(plugin().stringResource(id), texts.at(id)) << "text " << id;
        }
    }
    // Numbers that no language has.
    EXPECT_EQ(plugin().stringResource(9017), u"");
    // Here the language is what is missing: 8000 would be number 0 of language 8.
    EXPECT_EQ(plugin().stringResource(8000), u"");
}

// The literals here check sourceTexts() itself, since the test above only compares the library
// with what it returns.
TEST(Texts, TheSourceHoldsTheTextsAsTheyAreWritten) {
    const auto texts = sourceTexts();
    const std::map<std::uint32_t, std::u16string> samples = {
        {9000, u"PCommutators;"},
        {12043, u"jusqu'\u00e0;"},
        {12021, u"Sans dimension;"},
        {22013, u"I12p 1c;"},
        {9081, u"Position"},
        {13049, u";"},
        {17049, u";"},
        {25049, u";"},
        {10081, u"Posici\u00f3n"},
        {4000, u"P\u958b\u95dc;"},
        {57008, u"'\u0916\u0941\u0932\u0947 4;"},
        {9046, u"\u00b0C;"},
        {16041, u"High Voltage.;"},
    };
    for (const auto& [id, text] : samples) EXPECT_EQ(texts.at(id), text) << id;
    // Every text but 81 ends with ";", and 81 has none.
    for (const auto& [id, text] : texts) {
        // The remainder drops the language, so 10081 and 9081 both give 81.
        if (id % 1000 == 81) {
            EXPECT_EQ(text.find(u';'), std::u16string::npos) << id;
        } else {
            // back() needs a text of at least one unit; an entry with no wording is still ";".
            EXPECT_EQ(text.back(), u';') << id;
        }
    }
}

TEST(Texts, ALanguageOutsideTheThirteenReadsEnglish) {
    for (const std::uint16_t language : {0, 1033, 1036, 2, 0xFFFF}) {
        // The third argument sets the language that the label is then read in, so the call comes
        // first.
        plugin().api().PElectro(0, 0, language, 0, 0);
        EXPECT_EQ(positionControlLabel(), u"Position") << language;
    }
    plugin().api().PElectro(0, 0, 0x7777000A, 0, 0);  // garbage above the 16-bit language 10
    EXPECT_EQ(positionControlLabel(), u"Posici\u00f3n");
    plugin().api().PElectro(0, 0, 13, 0, 0);
    EXPECT_EQ(positionControlLabel(), u"\u05de\u05d9\u05e7\u05d5\u05dd");
}
