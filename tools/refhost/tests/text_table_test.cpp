// The text tables hold whatever a library wrote: columns of words are wrapped until the
// table fits the terminal, and a word wider than the terminal stands whole.
#include "refhost/output/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace refhost;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t widestLine(const std::string& text) {
    std::size_t widest = 0;
    for (const std::string& line : linesOf(text)) widest = std::max(widest, displayWidth(line));
    return widest;
}

TEST(TextTable, ColumnsOfWordsWrapUntilTheTableFits) {
    std::string words;
    for (int i = 0; i < 16; ++i) words += "word ";
    Table table({"line", "first", "second"});
    table.row({"0", words, words});
    const std::string out = table.render();
    EXPECT_LE(widestLine(out), kColumns) << out;
    EXPECT_GT(linesOf(out).size(), 3u) << out;
}

TEST(TextTable, AWordWiderThanTheTerminalStandsWholeAndTheOtherColumnsKeepTheirLongestWord) {
    const std::string name = "Selector " + std::string(2991, 'x');
    Table table({"entry", "name", "icon"});
    table.row({"0", "Button", "IMAG1 16x16"});
    table.row({"1", name, "IMAG2 16x16"});
    const std::vector<std::string> lines = linesOf(table.render());
    // Headings, rule, and each row on two lines: every column down to its longest word.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1].size(), 2 + 5 + 2 + 2991 + 2 + 5);
    EXPECT_EQ(lines[4], "  1      Selector" + std::string(2991 - 8 + 2, ' ') + "IMAG2");
    EXPECT_EQ(lines[5], "         " + std::string(2991, 'x') + "  16x16");
}

}  // namespace
