// Pieces of the datasheet's HTML: escaping, tables, and the marking of languages. The page
// is in the language of the plug-in's texts (<html lang> and its direction); what the
// reference host writes itself is English and says so, each plug-in text keeps the page's
// language inside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace refhost {

std::string escaped(std::string_view text);

struct PageLanguage {
    std::string tag;  // "fr"
    bool rightToLeft = false;

    // `<html lang="fr">`, with dir="rtl" for a language written right to left.
    [[nodiscard]] std::string htmlAttributes() const;
    // A plug-in text, isolated so that its direction is its own.
    [[nodiscard]] std::string local(std::string_view text) const;
};

// The reference host's own words: `html` (already escaped) in an element marked English.
std::string english(const std::string& tag, const std::string& html, const std::string& attributes = "");

// A table whose headings are the reference host's (English) and whose cells are HTML.
std::string tableHtml(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows);

}  // namespace refhost
