// The datasheet's own words, in every language the plug-in speaks: the table
// sheet_words.tsv, one row per word and one column per language, so that a page in French is
// French throughout; the build makes the enum Word and the texts from it. The plug-in's own
// texts (item names, labels, units) come from the plug-in and are not here. A word may hold
// places {0}, {1}, ... that the page fills in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refhost/examine/sheet_word_list.h"

namespace refhost {

// The word in `language` (English for a code the plug-in does not have), its places filled
// with `values` in order.
std::string word(std::uint16_t language, Word which, const std::vector<std::string>& values = {});

}  // namespace refhost
