/*
 * Builds HTML fragments as strings. Plain text has to pass through escaping exactly once: some
 * functions here do it themselves, while others insert ready markup as given.
 */
#include "refhost/output/html.h"

namespace refhost {

// Works on one input character at a time, so the & of an entity just written is not escaped again.
// A single quote passes unchanged, so attribute values need double quotes.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string PageLanguage::htmlAttributes() const {
    return "lang=\"" + tag + "\"" + (rightToLeft ? " dir=\"rtl\"" : "");
}

std::string PageLanguage::local(std::string_view text) const {
    return "<bdi lang=\"" + tag + "\">" + escaped(text) + "</bdi>";
}

// `attributes` goes into the tag unescaped.
std::string english(const std::string& tag, const std::string& html, const std::string& attributes) {
    return "<" + tag + " lang=\"en\" dir=\"ltr\"" + (attributes.empty() ? "" : " " + attributes) + ">" + html + "</" +
           tag + ">";
}

// Headings are escaped here but cells are not, so a caller escapes plain text before passing it as
// a cell.
std::string tableHtml(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows) {
    std::string out = "<table><thead lang=\"en\"><tr>";
    for (const std::string& h : headings) out += "<th>" + escaped(h) + "</th>";
    out += "</tr></thead><tbody>\n";
    for (const auto& row : rows) {
        out += "<tr>";
        for (const std::string& cell : row) out += "<td>" + cell + "</td>";
        out += "</tr>\n";
    }
    return out + "</tbody></table>\n";
}

}  // namespace refhost
