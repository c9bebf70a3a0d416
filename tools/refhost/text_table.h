// Readable text output: section headings and tables whose columns line up in a terminal,
// also for the wide and combining characters of the plug-in's thirteen languages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace refhost {

// The columns a UTF-8 text takes in a terminal.
std::size_t displayWidth(std::string_view text);

// "name" padded with blanks to `width` columns.
std::string padded(std::string_view text, std::size_t width);

// A section heading with a rule under it, preceded by an empty line.
std::string heading(std::string_view title);

class Table {
public:
    explicit Table(std::vector<std::string> headings) : headings_(std::move(headings)) {}
    void row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    [[nodiscard]] bool empty() const { return rows_.empty(); }
    // The table with a rule under the headings, every line indented by `indent`.
    [[nodiscard]] std::string render(std::size_t indent = 2) const;

private:
    std::vector<std::string> headings_;
    std::vector<std::vector<std::string>> rows_;
};

// A label and its value on one line, labels padded to `width`.
std::string field(std::string_view label, std::string_view value, std::size_t width = 20);

// A UTF-8 text in double quotes.
std::string quoted(std::string_view text);

}  // namespace refhost
