// The one help of the reference host, made from the command table, the option table and
// the table of exit codes.
#pragma once

#include <string>

#include "refhost/commands.h"

namespace refhost {

// refhost --help: every command, every option shown, every exit code.
std::string generalHelp();

// refhost COMMAND --help: its usage, what it does, the options it takes, its exit codes.
std::string commandHelp(const Command& command);

// The line a wrong command line of `command` ends with.
std::string usageLine(const Command& command);

}  // namespace refhost
