#include "refhost/shell/options.h"

#include <charconv>

#include "hostsim/language_names.h"

namespace refhost {
namespace {

std::string languageList() {
    std::string list;
    for (std::size_t i = 0; i < host::kLanguages.size(); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(host::kLanguages[i]) + " " + host::kLanguageFacts[i].name;
    }
    return list;
}

using O = Options;

// In the order usage lines and help show them. A row: option, name, alias, value, help, choices,
// field, and for a number its limits; the last three, the options of the checks' own processes, hidden.
constexpr OptionRow kOptions[] = {
    {Option::help, "--help", "-h", nullptr, "what the command does, the options it takes and the exit codes", nullptr,
     &O::help},
    {Option::version, "--version", nullptr, nullptr, "the version of refhost, and nothing else", nullptr, &O::version},
    {Option::dll, "--dll", nullptr, "PATH",
     "the plug-in to load, or the library validate checks (default: Kovask.dll beside refhost)", nullptr, &O::dll},
    {Option::valueText, "--valuetext", nullptr, "PATH",
     "the value-text library through which the plug-in reads values: on a user's machine the simulator's own "
     "pelmorad.dll (default: pelmorad.dll beside the plug-in; for validate, beside refhost)",
     nullptr, &O::valueText},
    {Option::lang, "--lang", nullptr, "L",
     "a language code; any other code is shown, and the plug-in answers in English. The codes: ", languageList,
     &O::language, 0, 65535},
    {Option::json, "--json", nullptr, nullptr, "the same facts as one JSON document (its keys: docs/refhost-json.md)",
     nullptr, &O::json},
    {Option::all, "--all", nullptr, nullptr, "every setting, also where a summary would do", nullptr, &O::all},
    {Option::counter, "--counter", nullptr, "C", "the component counter the host passes", nullptr, &O::counter, 0,
     65535},
    {Option::slot, "--slot", nullptr, "S", "the slot the component takes", nullptr, &O::slot, 0, 65535},
    {Option::out, "--out", nullptr, "DIR", "the folder the files go to, made if it is missing", nullptr, &O::out},
    {Option::strictness, "--strictness", nullptr, "N", "how many inputs, how long the threads run", nullptr,
     &O::strictness, 1, 10},
    {Option::onlyFailed, "--only-failed", nullptr, nullptr, "show only the checks that failed", nullptr,
     &O::onlyFailed},
    {Option::include, "--include", nullptr, "REGEX", "only the checks whose names match", nullptr, &O::include},
    {Option::exclude, "--exclude", nullptr, "REGEX", "not the checks whose names match", nullptr, &O::exclude},
    {Option::log, "--log", nullptr, "FILE", "the whole run into FILE as well", nullptr, &O::log},
    {Option::list, "--list", nullptr, nullptr, "the checks, with the strictness each runs from (with --json as JSON)",
     nullptr, &O::list},
    {Option::timeLimit, "--time-limit", nullptr, "S",
     "the seconds without a new step after which a check counts as hung", nullptr, &O::timeLimit, 1, 600},
    {Option::seed, "--seed", nullptr, "N", "the order of the threads' calls (the log names the one each run took)",
     nullptr, &O::seed, 0, 4294967295U},
    {Option::repeat, "--repeat", nullptr, "N", "how often the threaded checks run their threads", nullptr, &O::repeat,
     1, 1000},
    {Option::inProcess, "--in-process", nullptr, "NAME",
     "runs the one check NAME inside refhost itself, for a debugger: its steps and its result on the console, a "
     "fault left to the debugger",
     nullptr, &O::inProcess},
    {Option::runCheck, "--run-check", nullptr, "NAME", "the one check this process runs", nullptr, &O::runCheck, 0, 0,
     true},
    {Option::result, "--result", nullptr, "FILE", "where this process writes its steps and outcome", nullptr,
     &O::result, 0, 0, true},
    {Option::probeInputs, "--probe-inputs", nullptr, nullptr, "this process tries both libraries", nullptr,
     &O::probeInputs, 0, 0, true},
};

const OptionRow* findOption(const std::string& arg) {
    for (const OptionRow& row : kOptions) {
        if (arg == row.name || (row.alias != nullptr && arg == row.alias)) return &row;
    }
    return nullptr;
}

// What an option puts into its field: true for a flag, else its value as text or number.
struct Store {
    Options& options;
    const OptionRow& row;
    const std::string& text;

    void operator()(bool Options::*field) const { options.*field = true; }
    void operator()(std::string Options::*field) const { options.*field = text; }
    void operator()(std::uint16_t Options::*field) const { options.*field = static_cast<std::uint16_t>(number()); }
    void operator()(std::uint32_t Options::*field) const { options.*field = number(); }
    void operator()(std::optional<std::uint32_t> Options::*field) const { options.*field = number(); }
    std::uint32_t number() const { return parseNumber(text, row.low, row.high, row.name); }
};

}  // namespace

std::span<const OptionRow> optionTable() { return kOptions; }

std::uint32_t parseNumber(const std::string& text, std::uint32_t low, std::uint32_t high, std::string_view what) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end || value < low || value > high) {
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

std::uint16_t parseKind(const std::string& text, std::uint32_t kinds) {
    try {
        return static_cast<std::uint16_t>(parseNumber(text, 0, kinds - 1, "KIND"));
    } catch (const UsageError&) {
        throw UsageError("unknown kind \"" + text + "\": the kinds are 0 to " + std::to_string(kinds - 1) +
                         " (see refhost catalogue)");
    }
}

CommandLine splitCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (const OptionRow* row = findOption(arg)) {
            if (row->value == nullptr) {
                line.given.emplace_back(row, "");
                continue;
            }
            if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
            line.given.emplace_back(row, args[++i]);
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option " + arg + " (see refhost --help)");
        } else if (line.command.empty()) {
            line.command = arg;
        } else {
            line.positional.push_back(arg);
        }
    }
    return line;
}

Options readOptions(const CommandLine& line, OptionSet takes, OptionSet required) {
    Options options;
    options.command = line.command;
    options.positional = line.positional;
    OptionSet given;
    for (const auto& [row, text] : line.given) {
        if (!takes.has(row->option)) {
            if (line.command.empty()) {
                throw UsageError(std::string("option ") + row->name +
                                 " goes with a command (refhost --help lists them)");
            }
            throw UsageError(line.command + " takes no option " + row->name + " (refhost " + line.command +
                             " --help lists those it takes)");
        }
        std::visit(Store{options, *row, text}, row->field);
        given = given | OptionSet{row->option};
    }
    for (const OptionRow& row : kOptions) {
        if (!options.help && required.has(row.option) && !given.has(row.option)) {
            throw UsageError(line.command + " needs " + row.name + " " + row.value);
        }
    }
    return options;
}

}  // namespace refhost
