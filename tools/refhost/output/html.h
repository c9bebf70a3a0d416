// Pieces of the datasheet's HTML: escaping, tables, and the marking of directions. The page
// is in one language throughout (<html lang> and its direction); a text of the plug-in
// stands isolated, so that its direction is its own, and a technical text (a schema, point
// numbers, a formula) runs left to right inside a right-to-left page too.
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

// A technical text, isolated and left to right: "0-1 3-4", "c × 6 + p − 1".
std::string leftToRight(std::string_view text);
// A text as code, left to right: the raw schema, a default value.
std::string code(std::string_view text);

// A table whose headings (in the page's language) and cells are HTML.
std::string tableHtml(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows);

}  // namespace refhost
