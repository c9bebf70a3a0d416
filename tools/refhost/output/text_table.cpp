#include "refhost/output/text_table.h"

#include <algorithm>
#include <cstdint>

namespace refhost {
namespace {

// Marks that sit on the character before them (Hebrew points, Arabic vowels, the
// non-spacing Devanagari signs and the general combining block) take no column; the
// spacing Devanagari vowel signs take one, as terminals draw them.
bool combining(std::uint32_t c) {
    // U+200C and U+200D at the end are joiners, not marks, but take no column either.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x064B && c <= 0x065F) ||
           c == 0x0670 || (c >= 0x0900 && c <= 0x0902) || c == 0x093A || c == 0x093C || (c >= 0x0941 && c <= 0x0948) ||
           c == 0x094D || (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963 || c == 0x200D || c == 0x200C;
}

// East Asian wide characters take two columns.
bool wide(std::uint32_t c) {
    // The last two ranges leave out the halfwidth forms between them, which keep one column.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

std::size_t displayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone decides the length; a stray continuation byte (0x80 to 0xBF) counts
        // as a one-byte character.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask drops the length bits: 0x1F stays for two bytes, 0x0F for three, 0x07 for four.
        // E4 B8 AD gives 0x4, then 0x138, then 0x4E2D, which is wide and takes two columns.
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The second condition keeps a sequence cut off at the end of the text from reading past
        // it.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        columns += combining(c) ? 0 : wide(c) ? 2 : 1;
    }
    return columns;
}

std::vector<std::string> wrapLines(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // `<=` lets an empty text through once, so it gives one empty line and not an empty list.
    while (start <= text.size()) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, blank - start);
        // The 1 is the blank between the words. With width 5, "aa bbb c" breaks before "bbb" (2 +
        // 1 + 3 = 6), and "bbb c" just fits. An empty line is not pushed, so an overlong word goes
        // onto it as it is.
        if (!line.empty() && displayWidth(line) + 1 + displayWidth(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
        start = blank + 1;
    }
    lines.push_back(line);
    return lines;
}

std::string paragraph(std::string_view text, std::size_t indent, std::size_t hanging) {
    std::string out;
    // The larger of the two indents is taken off, so first and later lines both fit: 2 and 6 leave
    // 94 columns.
    for (const std::string& line : wrapLines(text, kColumns - std::max(indent, hanging))) {
        out += std::string(out.empty() ? indent : hanging, ' ') + line + "\n";
    }
    return out;
}

std::string quotedText(std::string_view text, std::size_t indent) {
    std::string out = std::string(indent, ' ') + "\"";
    std::size_t column = indent + 1;
    std::size_t start = 0;
    while (start < text.size()) {
        // A piece ends after its ";" and the empty entries that follow it.
        std::size_t end = std::min(text.find(';', start), text.size() - 1) + 1;
        while (end < text.size() && text[end] == ';') ++end;
        const std::string_view piece = text.substr(start, end - start);
        // The 1 keeps room for the closing quote. A piece already at the start of a line stays
        // there even when too wide, as a break would gain nothing.
        if (column > indent + 1 && column + displayWidth(piece) + 1 > kColumns) {
            out += "\n" + std::string(indent + 1, ' ');
            column = indent + 1;
        }
        out += piece;
        column += displayWidth(piece);
        start = end;
    }
    return out + "\"\n";
}

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    const std::size_t have = displayWidth(text);
    // A text at or over `width` comes back whole, never cut.
    if (have < width) out.append(width - have, ' ');
    return out;
}

std::string heading(std::string_view title) {
    return "\n" + std::string(title) + "\n" + std::string(displayWidth(title), '-') + "\n";
}

std::vector<std::size_t> Table::fittedWidths(std::size_t indent) const {
    std::vector<std::size_t> widths(headings_.size(), 0);
    std::vector<std::size_t> longestWord(headings_.size(), 0);
    const auto measure = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            widths[c] = std::max(widths[c], displayWidth(cells[c]));
            for (const std::string& word : wrapLines(cells[c], 1)) {
                longestWord[c] = std::max(longestWord[c], displayWidth(word));
            }
        }
    };
    measure(headings_);
    for (const auto& cells : rows_) measure(cells);
    const auto total = [&] {
        std::size_t sum = indent + 2 * (widths.size() - 1);
        for (const std::size_t w : widths) sum += w;
        return sum;
    };
    // Narrow the widest column that can still wrap until the table fits or none can.
    while (total() > kColumns) {
        std::size_t widest = widths.size();
        for (std::size_t c = 0; c < widths.size(); ++c) {
            if (widths[c] > longestWord[c] && (widest == widths.size() || widths[c] > widths[widest])) widest = c;
        }
        if (widest == widths.size()) break;
        // The excess may be more than the column has (a word wider than the terminal in
        // another column): the column goes down to its longest word, no further.
        const std::size_t excess = total() - kColumns;
        widths[widest] = std::max(longestWord[widest], widths[widest] > excess ? widths[widest] - excess : 0);
    }
    return widths;
}

std::string Table::render(std::size_t indent) const {
    const std::vector<std::size_t> widths = fittedWidths(indent);
    const auto line = [&](const std::vector<std::string>& cells) {
        std::vector<std::vector<std::string>> wrapped;
        std::size_t height = 1;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            // A row with fewer cells than headings is filled up with empty ones.
            wrapped.push_back(wrapLines(c < cells.size() ? cells[c] : "", widths[c]));
            height = std::max(height, wrapped.back().size());
        }
        std::string out;
        for (std::size_t l = 0; l < height; ++l) {
            std::string text(indent, ' ');
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const std::string cell = l < wrapped[c].size() ? wrapped[c][l] : "";
                // Two blanks part the columns, as fittedWidths counts them; the last column needs
                // no padding.
                text += c + 1 < widths.size() ? padded(cell, widths[c] + 2) : cell;
            }
            while (!text.empty() && text.back() == ' ') text.pop_back();
            out += text + "\n";
        }
        return out;
    };
    std::string out = line(headings_);
    std::vector<std::string> rules;
    for (const std::size_t w : widths) rules.emplace_back(w, '-');
    out += line(rules);
    for (const auto& cells : rows_) out += line(cells);
    return out;
}

// `width` includes the colon but not the two leading blanks: "slot:" gets 15 blanks at the default
// of 20.
std::string field(std::string_view label, std::string_view value, std::size_t width) {
    return "  " + padded(std::string(label) + ":", width) + std::string(value) + "\n";
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace refhost
