// The command line of the reference host: one command, its positional arguments and the
// options every command shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "refhost/shell/exit_codes.h"

namespace refhost {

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
    std::string dll;        // the plug-in file; empty: beside the program
    std::string valueText;  // the value-text library file; empty: pelmorad beside the plug-in
};

// Parses `args` (without the program name).
Options parseOptions(const std::vector<std::string>& args);

// A component kind from its text: a palette item's number, below `kinds`.
std::uint16_t parseKind(const std::string& text, std::uint32_t kinds);

// A whole number from `low` to `high`; `what` names it in the error.
std::uint32_t parseNumber(const std::string& text, std::uint32_t low, std::uint32_t high, const std::string& what);

}  // namespace refhost
