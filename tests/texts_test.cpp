// The 403 localised texts as the built library holds them, and the language rules of the
// text lookup as the exports show them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "fixture.h"

using namespace host;

namespace {

// The reviewable source of the texts, read with a parser of its own so that a fault of
// the build's generator cannot hide here.
std::map<std::uint32_t, std::u16string> sourceTexts() {
    std::ifstream file(KOVASK_SOURCE_DIR "/res/texts.txt", std::ios::binary);
    std::map<std::uint32_t, std::u16string> texts;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::uint32_t language = 0;
        std::uint32_t number = 0;
        fields >> language >> number;
        const std::size_t first = line.find('"');
        const std::size_t last = line.rfind('"');
        texts[language * 1000 + number] = utf16(line.substr(first + 1, last - first - 1));
    }
    return texts;
}

constexpr std::uint16_t kLanguages[] = {1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57};
constexpr std::uint16_t kNumbers[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                      16, 21, 36, 40, 41, 43, 44, 45, 46, 47, 48, 49, 79, 80, 81};

}  // namespace

TEST(Texts, EveryTextOfEveryLanguageIsInTheLibrary) {
    const auto texts = sourceTexts();
    ASSERT_EQ(texts.size(), 403u);
    for (const std::uint16_t language : kLanguages) {
        for (const std::uint16_t number : kNumbers) {
            const std::uint32_t id = language * 1000u + number;
            ASSERT_EQ(texts.count(id), 1u) << id;
            EXPECT_EQ(plugin().stringResource(id), texts.at(id)) << "text " << id;
        }
    }
    // Numbers that no language has.
    EXPECT_EQ(plugin().stringResource(9017), u"");
    EXPECT_EQ(plugin().stringResource(8000), u"");
}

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
        if (id % 1000 == 81) {
            EXPECT_EQ(text.find(u';'), std::u16string::npos) << id;
        } else {
            EXPECT_EQ(text.back(), u';') << id;
        }
    }
}

TEST(Texts, ALanguageOutsideTheThirteenReadsEnglish) {
    for (const std::uint16_t language : {0, 1033, 1036, 2, 0xFFFF}) {
        plugin().api().PElectro(0, 0, language, 0, 0);
        EXPECT_EQ(rotaryLabel(), u"Position") << language;
    }
    plugin().api().PElectro(0, 0, 0x7777000A, 0, 0);  // garbage above the 16-bit language 10
    EXPECT_EQ(rotaryLabel(), u"Posici\u00f3n");
    plugin().api().PElectro(0, 0, 13, 0, 0);
    EXPECT_EQ(rotaryLabel(), u"\u05de\u05d9\u05e7\u05d5\u05dd");
}
