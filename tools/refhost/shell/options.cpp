/*
 * Turns the program's arguments into an Options value in two stages, both driven by one constant
 * table of rows. splitCommandLine matches each argument against the table and sorts it into the
 * command, a positional argument or a pair of row and text, without interpreting the text.
 * readOptions then checks those pairs against what the command takes and stores each through the
 * member pointer in its row, parsing numbers on the way. The split has to come first because the
 * command, which decides the allowed options, may stand after some of them. Bad input leaves
 * either stage as a UsageError.
 */
#include "refhost/shell/options.h"

#include <charconv>

#include "hostsim/language_names.h"

namespace refhost {
namespace {

// Pairs the two arrays by index, so kLanguages and kLanguageFacts must keep the same order. The
// table holds a pointer to this function, since a constexpr row cannot hold text that is joined at
// run time.
std::string languageList() {
    std::string list;
    for (std::size_t i = 0; i < hostsim::kLanguages.size(); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(hostsim::kLanguages[i]) + " " + hostsim::kLanguageFacts[i].name;
    }
    return list;
}

using O = Options;

// In the order usage lines and help show them; the last four, the options of the checks' and the
// snapshot's own processes, are hidden.
constexpr OptionRow kOptions[] = {
    {.option = Option::help,
     .name = "--help",
     .alias = "-h",
     .help = "what the command does, the options it takes and the exit codes",
     .field = &O::help},
    {.option = Option::version,
     .name = "--version",
     .help = "the version of refhost, and nothing else",
     .field = &O::version},
    {.option = Option::dll,
     .name = "--dll",
     .value = "PATH",
     .help =
         "the plug-in to load, or the library validate checks or snapshot asks (default: Kovask.dll beside refhost)",
     .field = &O::dll},
    {.option = Option::valueText,
     .name = "--valuetext",
     .value = "PATH",
     .help = "the value-text library through which the plug-in reads values: on a user's machine the simulator's "
             "own pelmorad.dll (default: pelmorad.dll beside the plug-in; for validate, beside refhost)",
     .field = &O::valueText},
    {.option = Option::lang,
     .name = "--lang",
     .value = "L",
     .help = "a language code; any other code is shown, and the plug-in answers in English. The codes: ",
     .choices = languageList,
     .field = &O::language,
     .low = 0,
     .high = 65535},
    {.option = Option::json,
     .name = "--json",
     .help = "the same facts as one JSON document, for programs to read",
     .field = &O::json},
    {.option = Option::all, .name = "--all", .help = "every setting, also where a summary would do", .field = &O::all},
    {.option = Option::counter,
     .name = "--counter",
     .value = "C",
     .help = "the component counter the host passes",
     .field = &O::counter,
     .low = 0,
     .high = 65535},
    {.option = Option::slot,
     .name = "--slot",
     .value = "S",
     .help = "the slot the component takes",
     .field = &O::slot,
     .low = 0,
     .high = 65535},
    {.option = Option::out,
     .name = "--out",
     .value = "PATH",
     .help = "where the output goes: the folder of the files, made if it is missing; for snapshot the file",
     .field = &O::out},
    {.option = Option::strictness,
     .name = "--strictness",
     .value = "N",
     .help = "how many inputs, how long the threads run",
     .field = &O::strictness,
     .low = 1,
     .high = 10},
    {.option = Option::onlyFailed,
     .name = "--only-failed",
     .help = "show only the checks that failed",
     .field = &O::onlyFailed},
    {.option = Option::include,
     .name = "--include",
     .value = "REGEX",
     .help = "only the checks whose names match",
     .field = &O::include},
    {.option = Option::exclude,
     .name = "--exclude",
     .value = "REGEX",
     .help = "not the checks whose names match",
     .field = &O::exclude},
    {.option = Option::log,
     .name = "--log",
     .value = "FILE",
     .help = "the whole run into FILE as well",
     .field = &O::log},
    {.option = Option::junit,
     .name = "--junit",
     .value = "FILE",
     .help = "the run as a JUnit XML report into FILE, for a CI server: a test case per check",
     .field = &O::junit},
    {.option = Option::list,
     .name = "--list",
     .help = "every check: its name, the strictness it runs from and what it checks (with --json as JSON)",
     .field = &O::list},
    {.option = Option::timeLimit,
     .name = "--time-limit",
     .value = "S",
     .help = "the seconds without a new step after which a check (or a snapshot's process) counts as hung",
     .field = &O::timeLimit,
     .low = 1,
     .high = 600},
    {.option = Option::seed,
     .name = "--seed",
     .value = "N",
     .help = "the order of the threads' calls (the log names the one each run took)",
     .field = &O::seed,
     .low = 0,
     .high = 4294967295U},
    {.option = Option::repeat,
     .name = "--repeat",
     .value = "N",
     .help = "how often the threaded checks run their threads",
     .field = &O::repeat,
     .low = 1,
     .high = 1000},
    {.option = Option::inProcess,
     .name = "--in-process",
     .value = "NAME",
     .help = "runs the one check NAME inside refhost itself, for a debugger: its steps and its result on the "
             "console, a fault left to the debugger",
     .field = &O::inProcess},
    {.option = Option::runCheck,
     .name = "--run-check",
     .value = "NAME",
     .help = "the one check this process runs",
     .field = &O::runCheck,
     .hidden = true},
    {.option = Option::result,
     .name = "--result",
     .value = "FILE",
     .help = "where this process writes its steps and outcome",
     .field = &O::result,
     .hidden = true},
    {.option = Option::probeInputs,
     .name = "--probe-inputs",
     .help = "this process tries both libraries",
     .field = &O::probeInputs,
     .hidden = true},
    {.option = Option::ask,
     .name = "--ask",
     .value = "GROUP:FIRST",
     .help = "the group of questions this process asks, from the one numbered FIRST",
     .field = &O::ask,
     .hidden = true},
};

// Compares the whole argument, so "--slot=3" matches no row; the value has to be the next
// argument. The result points into the constant table and stays valid for the program's life,
// which lets CommandLine keep it.
const OptionRow* findOption(const std::string& arg) {
    for (const OptionRow& row : kOptions) {
        if (arg == row.name || (row.alias != nullptr && arg == row.alias)) return &row;
    }
    return nullptr;
}

// What an option puts into its field: true for a flag, else its value as text or number.
struct Store {
    // References to the caller's objects: a Store is made for one std::visit call and must not
    // outlive it.
    Options& options;
    const OptionRow& row;
    const std::string& text;

    // std::visit picks the overload by the type of the row's member pointer, so a new field type
    // in OptionRow's variant needs an overload here before this compiles.
    void operator()(bool Options::*field) const { options.*field = true; }
    void operator()(std::string Options::*field) const { options.*field = text; }
    // The cast loses nothing as long as each row with a 16-bit field keeps its high at 65535 or
    // below.
    void operator()(std::uint16_t Options::*field) const { options.*field = static_cast<std::uint16_t>(number()); }
    void operator()(std::uint32_t Options::*field) const { options.*field = number(); }
    // Assigning fills the optional, so a given 0 stays distinct from an option left out.
    void operator()(std::optional<std::uint32_t> Options::*field) const { options.*field = number(); }
    std::uint32_t number() const { return parseNumber(text, row.low, row.high, row.name); }
};

}  // namespace

// Hidden rows are included; whoever prints the table has to look at the row's hidden flag.
std::span<const OptionRow> optionTable() { return kOptions; }

// Accepts plain decimal digits and nothing around them. With limits 0 to 65535, "70000" parses but
// fails the range, "12x" stops at the x before the end, and "-1", "+1" and " 1" are refused
// because from_chars takes no sign for an unsigned type and skips no spaces.
std::uint32_t parseNumber(const std::string& text, std::uint32_t low, std::uint32_t high, std::string_view what) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // A number too large for 32 bits comes back as an error in problem, not as a wrapped value, so
    // it cannot slip into the range.
    if (text.empty() || problem != std::errc() || stop != end || value < low || value > high) {
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

// Needs kinds to be at least 1, since kinds - 1 is unsigned, and at most 65536 for the cast to
// keep the number. With kinds 12, "11" is accepted and "12" is not.
std::uint16_t parseKind(const std::string& text, std::uint32_t kinds) {
    try {
        return static_cast<std::uint16_t>(parseNumber(text, 0, kinds - 1, "KIND"));
    } catch (const UsageError&) {
        // Replaces parseNumber's general message with one that points to the catalogue, so the
        // "KIND" passed above does not reach the user.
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
                // A flag gets an empty text, so that flags and options with values travel in the
                // same list.
                line.given.emplace_back(row, "");
                continue;
            }
            if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
            // Takes the next argument whatever it looks like, so a value may itself begin with
            // dashes; the increment keeps the loop from reading it again as an argument.
            line.given.emplace_back(row, args[++i]);
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option " + arg + " (see refhost --help)");
        } else if (line.command.empty()) {
            // The first argument that is no option becomes the command and later ones are
            // positional, wherever options stand between them: "--json truth 3" gives command
            // "truth" and positional "3".
            line.command = arg;
        } else {
            line.positional.push_back(arg);
        }
    }
    return line;
}

// Starts from the defaults in Options and overwrites what was given, in command-line order, so the
// last of a repeated value option wins.
Options readOptions(const CommandLine& line, OptionSet takes, OptionSet required) {
    Options options;
    options.command = line.command;
    options.positional = line.positional;
    OptionSet given;
    for (const auto& [row, text] : line.given) {
        // Checked before the value is read, so an option foreign to the command is reported as
        // such even when its number is bad too.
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
    // Runs after all options are stored, so --help lifts the requirement wherever it stands;
    // values given beside it are still checked above.
    for (const OptionRow& row : kOptions) {
        if (!options.help && required.has(row.option) && !given.has(row.option)) {
            // Appends row.value, so required may name only options that take a value; a flag's is
            // null.
            throw UsageError(line.command + " needs " + row.name + " " + row.value);
        }
    }
    return options;
}

}  // namespace refhost
