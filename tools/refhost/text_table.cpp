/*
 * Lays out plain text by the columns a terminal shows, not by bytes. The layout rests on
 * displayWidth, which decodes UTF-8 and counts each character as zero, one or two columns; padded
 * fills a text up to a width with it, and fields and tables build on that. A table is rendered in
 * two passes, first measuring the rows and then writing them, because a late row can still widen a
 * column.
 */
#include "text_table.h"

#include <algorithm>
#include <cstdint>

namespace refhost {
namespace {

// Marks that sit on the character before them (Hebrew points, Arabic vowels, the
// non-spacing Devanagari signs and the general combining block) take no column; the
// spacing Devanagari vowel signs take one, as terminals draw them.
bool combining(std::uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x064B && c <= 0x065F) ||
           c == 0x0670 || (c >= 0x0900 && c <= 0x0902) || c == 0x093A || c == 0x093C || (c >= 0x0941 && c <= 0x0948) ||
           c == 0x094D || (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963 || c == 0x200D || c == 0x200C;
}

// East Asian wide characters take two columns.
bool wide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

std::size_t displayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The shift leaves the payload bits of the lead byte: for E2 82 AC the length is 3 and the
        // mask 0x0F, so c goes 0x2, 0x82, 0x20AC, one column in all.
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // A sequence cut off by the end of the text is decoded from the bytes there are.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        columns += combining(c) ? 0 : wide(c) ? 2 : 1;
    }
    return columns;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    const std::size_t have = displayWidth(text);
    // Text already wider than width is returned whole, never cut.
    if (have < width) out.append(width - have, ' ');
    return out;
}

std::string heading(std::string_view title) {
    return "\n" + std::string(title) + "\n" + std::string(displayWidth(title), '-') + "\n";
}

std::string Table::render(std::size_t indent) const {
    std::vector<std::size_t> widths(headings_.size(), 0);
    const auto measure = [&](const std::vector<std::string>& cells) {
        // Cells beyond the last heading have no column and are neither measured nor written.
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            widths[c] = std::max(widths[c], displayWidth(cells[c]));
        }
    };
    measure(headings_);
    for (const auto& cells : rows_) measure(cells);
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string out(indent, ' ');
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string cell = c < cells.size() ? cells[c] : "";
            // Two blanks part the columns; the last column is not padded, and a row with too few
            // cells is filled with empty ones.
            out += c + 1 < widths.size() ? padded(cell, widths[c] + 2) : cell;
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out + "\n";
    };
    std::string out = line(headings_);
    std::vector<std::string> rules;
    for (const std::size_t w : widths) rules.emplace_back(w, '-');
    out += line(rules);
    for (const auto& cells : rows_) out += line(cells);
    return out;
}

std::string field(std::string_view label, std::string_view value, std::size_t width) {
    // The colon counts toward width: with 20, "Name:" gets 15 blanks and the value starts after 22
    // columns.
    return "  " + padded(std::string(label) + ":", width) + std::string(value) + "\n";
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace refhost
