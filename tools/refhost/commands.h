// The reference host's commands: name, what it shows, how it is called, and its body.
#pragma once

#include <span>
#include <string>

#include "refhost/examine/reports.h"
#include "refhost/shell/options.h"

namespace refhost {

struct Command {
    const char* name;
    const char* usage;    // after "refhost NAME"
    const char* summary;  // a line or two
    const char* example;
    std::size_t arguments;  // positional arguments required
    std::size_t optional;   // positional arguments that may follow
    // Whether it reads values through the value-text library (which --valuetext names); the
    // others load none.
    bool readsValues;
    // The report, or for the commands that write files, their text after the files.
    Report (*run)(Session& session, const Options& options);
};

std::span<const Command> commands();

}  // namespace refhost
