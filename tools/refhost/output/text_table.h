// Readable text output: section headings and tables whose columns line up in a terminal,
// also for the wide and combining characters of the plug-in's thirteen languages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace refhost {

// The width the reference host's text output keeps to where its content allows.
inline constexpr std::size_t kColumns = 100;

// The columns a UTF-8 text takes in a terminal.
std::size_t displayWidth(std::string_view text);

// `text` broken at blanks into lines of at most `width` columns; a word wider than that
// stands alone on its line.
std::vector<std::string> wrapLines(std::string_view text, std::size_t width);

// `text` as a paragraph wrapped to kColumns: its first line indented by `indent` blanks,
// the lines after it by `hanging`.
std::string paragraph(std::string_view text, std::size_t indent, std::size_t hanging);
inline std::string paragraph(std::string_view text, std::size_t indent) { return paragraph(text, indent, indent); }

// A quoted host text, broken after its ";" where it is too wide for one line, continuation
// lines one blank further in than the opening quote.
std::string quotedText(std::string_view text, std::size_t indent);

// "name" padded with blanks to `width` columns.
std::string padded(std::string_view text, std::size_t width);

// A section heading with a rule under it, preceded by an empty line.
std::string heading(std::string_view title);

class Table {
public:
    explicit Table(std::vector<std::string> headings) : headings_(std::move(headings)) {}
    void row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    [[nodiscard]] bool empty() const { return rows_.empty(); }
    // The table with a rule under the headings, every line indented by `indent`. Columns
    // of words are wrapped until the table fits kColumns; columns of one-word data are not.
    [[nodiscard]] std::string render(std::size_t indent = 2) const;

private:
    [[nodiscard]] std::vector<std::size_t> fittedWidths(std::size_t indent) const;

    std::vector<std::string> headings_;
    std::vector<std::vector<std::string>> rows_;
};

// A label and its value on one line, labels padded to `width`.
std::string field(std::string_view label, std::string_view value, std::size_t width = 20);

// A UTF-8 text in double quotes.
std::string quoted(std::string_view text);

}  // namespace refhost
