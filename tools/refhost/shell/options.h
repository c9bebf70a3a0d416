// The command line of the reference host: one command, its positional arguments and its
// options. Every option of every command stands once in the option table; a command says
// which of them it takes, and one parser reads them all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "refhost/shell/exit_codes.h"

namespace refhost {

enum class Option : std::uint8_t {
    help,
    version,
    dll,
    valueText,
    lang,
    json,
    all,
    counter,
    slot,
    out,
    strictness,
    onlyFailed,
    include,
    exclude,
    log,
    junit,
    list,
    timeLimit,
    seed,
    repeat,
    inProcess,
    // The hidden ones, with which validate starts the processes of its checks.
    runCheck,
    result,
    probeInputs,
    ask,
};

// The options a command takes.
class OptionSet {
public:
    constexpr OptionSet() = default;
    constexpr OptionSet(std::initializer_list<Option> options) {
        for (const Option o : options) bits_ |= bit(o);
    }
    constexpr bool has(Option o) const { return (bits_ & bit(o)) != 0; }
    constexpr OptionSet operator|(OptionSet other) const { return OptionSet(bits_ | other.bits_); }

private:
    constexpr explicit OptionSet(std::uint32_t bits) : bits_(bits) {}
    static constexpr std::uint32_t bit(Option o) { return std::uint32_t{1} << static_cast<unsigned>(o); }
    std::uint32_t bits_ = 0;
};

struct Options {
    std::string command;
    std::vector<std::string> positional;
    bool help = false;
    bool version = false;  // the project's version, and nothing else
    bool json = false;
    std::uint16_t language = 9;
    std::string dll;        // the plug-in file; empty: beside the program
    std::string valueText;  // the value-text library file; empty: pelmorad beside the plug-in
    bool all = false;       // truth: every setting, also where a summary would do
    std::uint16_t counter = 0;
    std::uint16_t slot = 0;
    std::string out;
    // validate's
    std::uint32_t strictness = 5;
    bool onlyFailed = false;
    std::string include;
    std::string exclude;
    std::string log;
    std::string junit;
    bool list = false;
    // Half a minute without a new step is a hang: a Wine server shared by many processes can
    // stall one for seconds.
    std::uint32_t timeLimit = 30;
    std::optional<std::uint32_t> seed;  // none: a new one for each run
    std::uint32_t repeat = 1;
    std::string inProcess;
    std::string runCheck;
    std::string result;
    bool probeInputs = false;
    std::string ask;  // snapshot's child: the group it asks, and the first question
};

// A row of the option table.
struct OptionRow {
    Option option;
    const char* name;             // with its dashes
    const char* alias = nullptr;  // a short name
    const char* value = nullptr;  // what follows it, as help shows it; nullptr: a flag
    const char* help;
    std::string (*choices)() = nullptr;  // the values it takes, listed after `help`
    // Where the parser puts it; a number is read within [low, high].
    std::variant<bool Options::*, std::string Options::*, std::uint16_t Options::*, std::uint32_t Options::*,
                 std::optional<std::uint32_t> Options::*>
        field;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    bool hidden = false;  // not shown in any help
};

// Every option, in the order help shows them.
std::span<const OptionRow> optionTable();

// The command line split into the command, the positional arguments and the options given
// (each with its text), before anything is read: an unknown option, or one without the value
// it needs, is a UsageError.
struct CommandLine {
    std::string command;
    std::vector<std::string> positional;
    std::vector<std::pair<const OptionRow*, std::string>> given;
};
CommandLine splitCommandLine(const std::vector<std::string>& args);

// The options of `line`, which must all be among those that `takes` holds, and, unless help
// is asked for, hold those `required` names (a UsageError naming the command otherwise);
// numbers within their limits.
Options readOptions(const CommandLine& line, OptionSet takes, OptionSet required = {});

// A component kind from its text: a palette item's number, below `kinds`.
std::uint16_t parseKind(const std::string& text, std::uint32_t kinds);

// A whole number from `low` to `high`; `what` names it in the error.
std::uint32_t parseNumber(const std::string& text, std::uint32_t low, std::uint32_t high, std::string_view what);

}  // namespace refhost
