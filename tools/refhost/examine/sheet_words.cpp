/*
 * Finds a word's text by its enum value and language column, and copies it out with its numbered
 * places filled in.
 */
#include "refhost/examine/sheet_words.h"

#include "hostsim/languages.h"

namespace refhost {
namespace {

static_assert(kWordLanguages == hostsim::kLanguages, "a column of the words for every language, in order");

std::size_t column(std::uint16_t language) {
    const std::uint16_t effective = hostsim::effectiveLanguage(language);
    // The search has no end test: it relies on effectiveLanguage answering with a code that is in
    // kLanguages.
    std::size_t i = 0;
    while (hostsim::kLanguages[i] != effective) ++i;
    return i;
}

}  // namespace

std::string word(std::uint16_t language, Word which, const std::vector<std::string>& values) {
    const std::string text = kWordTexts[static_cast<std::size_t>(which)][column(language)];
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // values.size() stands for "no place here": with two values, {1} becomes the second and
        // {2} is copied as written.
        const std::size_t place = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}'
                                      ? static_cast<std::size_t>(text[i + 1] - '0')
                                      : values.size();
        if (place < values.size()) {
            out += values[place];
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace refhost
