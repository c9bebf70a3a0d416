// The command line of the reference host: one command, its positional arguments and the
// options every command shares.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace refhost {

// A command line that cannot be carried out; the message is the one line shown.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string command;
    std::vector<std::string> positional;
    std::uint16_t language = 9;
    bool json = false;
    bool help = false;
    bool version = false;  // --version: the project's version, and nothing else
    bool all = false;      // truth: every setting, also where a summary would do
    std::optional<std::uint16_t> counter;
    std::optional<std::uint16_t> slot;
    std::string out;
    std::string dll;  // the plug-in file; empty: beside the program
};

// Parses `args` (without the program name).
Options parseOptions(const std::vector<std::string>& args);

// A component kind from its text: 0 to 7.
std::uint16_t parseKind(const std::string& text);

// A whole number from `low` to `high`; `what` names it in the error.
std::uint32_t parseNumber(const std::string& text, std::uint32_t low, std::uint32_t high, const std::string& what);

}  // namespace refhost
