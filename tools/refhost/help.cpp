/*
 * Builds the help texts from the command, option and exit-code tables, so a new row there shows up
 * here without a change to this code. The general help and a command's help share the same steps:
 * usageOf for the usage, optionsHelp for the options and exitCodes for the codes. All of them
 * leave hidden options out through shown, and they return text without printing it.
 */
#include "refhost/help.h"

#include <algorithm>
#include <type_traits>
#include <variant>
#include <vector>

#include "refhost/output/text_table.h"

namespace refhost {
namespace {

// The options of `set` that help shows, in the order of the option table.
std::vector<const OptionRow*> shown(OptionSet set) {
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : optionTable()) {
        if (set.has(row.option) && !row.hidden) rows.push_back(&row);
    }
    return rows;
}

std::string optionWord(const OptionRow& row) {
    return std::string(row.name) + (row.value != nullptr ? std::string(" ") + row.value : "");
}

// A number's limits and its default, read from the table and from the options as they start.
struct NumberFacts {
    // A visitor for the row's `field`, a pointer to a member of Options whose type decides what
    // can be said of it.
    const OptionRow& row;
    template <class T>
    std::string operator()(T Options::*field) const {
        const std::string limits = " (" + std::to_string(row.low) + " to " + std::to_string(row.high);
        if constexpr (std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::uint32_t>) {
            // The default is read from a newly made Options, so the help follows the initialiser
            // there: limits 1 to 50 and a default of 5 give " (1 to 50, default 5)".
            return limits + ", default " + std::to_string(Options{}.*field) + ")";
        } else if constexpr (std::is_same_v<T, std::optional<std::uint32_t>>) {
            // An optional number gets its limits but no default.
            return limits + ")";
        } else {
            return "";
        }
    }
};

// The options' lines, their help in a column after the widest of them.
std::string optionsHelp(const std::vector<const OptionRow*>& rows) {
    std::size_t width = 0;
    for (const OptionRow* row : rows) width = std::max(width, optionWord(*row).size());
    std::string out;
    for (const OptionRow* row : rows) {
        const std::string choices = row->choices != nullptr ? row->choices() : "";
        // The paragraph is indented by width + 4, and the next line overwrites that indent on its
        // first line with two spaces and the option padded to width + 2. The two lengths must stay
        // equal or the column shifts: with a widest option of 12, the help starts after 16
        // characters.
        std::string lines = paragraph(row->help + choices + std::visit(NumberFacts{*row}, row->field), width + 4);
        out += lines.replace(0, width + 4, "  " + padded(optionWord(*row), width + 2));
    }
    return out;
}

// Words joined into lines of kColumns, each line after the first indented by `hanging`.
std::string wrapped(const std::vector<std::string>& words, std::size_t hanging) {
    std::string out;
    std::size_t column = 0;
    for (const std::string& word : words) {
        // A line may fill kColumns exactly. The test against `hanging` keeps a word on the current
        // line when nothing stands beyond the indent yet, so a word too long for any line does not
        // leave an empty one before it.
        if (column > hanging && column + 1 + word.size() > kColumns) {
            out += "\n" + std::string(hanging, ' ');
            column = hanging;
        } else if (!out.empty()) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out + "\n";
}

// "refhost NAME ARGUMENTS [OPTION VALUE]...", after `lead`, wrapped under its arguments.
std::string usageOf(const Command& c, const std::string& lead) {
    std::vector<std::string> words{lead + "refhost " + c.name};
    // An empty word would still get a space before it, so a command without arguments adds none.
    if (*c.arguments != '\0') words.emplace_back(c.arguments);
    for (const OptionRow* row : shown(c.takes)) {
        // An option and its value are one word, so a line never breaks between them; brackets mark
        // the options that are not required.
        words.push_back(c.requiredOptions.has(row->option) ? optionWord(*row) : "[" + optionWord(*row) + "]");
    }
    // The indent is the lead and command name plus one space. The second word therefore always
    // stays on the first line, and later lines start right under it.
    return wrapped(words, words.front().size() + 1);
}

// With a command, its own codes and those common to all are listed. With null every row is listed,
// and a row that belongs to one command is marked with its name.
std::string exitCodes(const char* command) {
    std::string out = "\nexit codes:\n";
    for (const ExitCode& e : kExitCodes) {
        if (e.command != nullptr && command != nullptr && std::string_view(e.command) != command) continue;
        const std::string whose =
            e.command != nullptr && command == nullptr ? std::string("refhost ") + e.command + ": " : "";
        out += paragraph(std::to_string(e.code) + "  " + whose + e.meaning, 2, 5);
    }
    return out;
}

}  // namespace

std::string usageLine(const Command& command) { return usageOf(command, "usage: "); }

std::string commandHelp(const Command& c) {
    std::string out = usageOf(c, "usage: ") + paragraph(c.summary, 2);
    if (c.details != nullptr) out += "\n" + paragraph(c.details, 0);
    const std::vector<const OptionRow*> options = shown(c.takes);
    if (!options.empty()) out += "\noptions:\n" + optionsHelp(options);
    return out + "\nexample: " + c.example + "\n" + exitCodes(c.name);
}

std::string generalHelp() {
    std::string out =
        "refhost: a host for the Kovask plug-in, driving it through its exports as a circuit simulator does.\n"
        "usage: refhost COMMAND [ARGUMENTS] [OPTIONS]\n"
        "       refhost --help | --version | COMMAND --help\n\ncommands:\n";
    // The set collects what the commands take, so an option shared by several is listed once, in
    // table order. Help and version are put in at the start so that they appear whatever the
    // commands take.
    OptionSet all{Option::help, Option::version};
    for (const Command& c : commands()) {
        out += usageOf(c, "  ") + paragraph(c.summary, 6);
        all = all | c.takes;
    }
    out += "\noptions:\n";
    out += optionsHelp(shown(all));
    out +=
        "\n" + paragraph("KIND is the number of an item on the palette page, from 0; refhost catalogue lists them.", 0);
    return out + exitCodes(nullptr);
}

}  // namespace refhost
