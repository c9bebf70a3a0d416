// The reference host's commands: name, what it shows, how it is called, what it needs and
// takes, and its body. The dispatch and every help read this one table.
#pragma once

#include <span>
#include <string>

#include "refhost/examine/reports.h"
#include "refhost/shell/options.h"

namespace refhost {

// What a command needs before its body runs.
enum class Needs {
    nothing,       // it makes its own hosts (validate: one in each check's process)
    session,       // the plug-in loaded and attached, with no value-text library
    readingValues  // the same, and the value-text library that --valuetext names
};

struct Command {
    const char* name;
    const char* arguments = "";     // the positional ones, as usage shows them after "refhost NAME"
    const char* summary;            // a line or two
    const char* details = nullptr;  // the rest its own help says
    const char* example;
    std::size_t required = 0;  // positional arguments required
    std::size_t optional = 0;  // positional arguments that may follow
    Needs needs;
    OptionSet takes;                 // besides --help, which every command takes
    OptionSet requiredOptions = {};  // those of them it cannot go without
    // The report, or for the commands that write files, their text after the files
    // (a command that needs a session).
    Report (*report)(Session& session, const Options& options) = nullptr;
    // The whole command and its exit code (a command that needs nothing).
    int (*alone)(const Options& options) = nullptr;
};

std::span<const Command> commands();

// The row of `name`; nullptr when there is none.
const Command* findCommand(const std::string& name);

}  // namespace refhost
