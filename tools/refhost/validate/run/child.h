// The side of a check's own process: `refhost validate --run-check NAME ...`, which the runner
// starts for every check; and the same check run inside refhost itself for a debugger
// (`refhost validate --in-process NAME`).
#pragma once

#include <cstdint>
#include <string>

#include "refhost/validate/checks/outcome.h"

namespace refhost::validate {

struct ChildArguments {
    std::string check;
    std::string library;
    std::string valueText;
    int strictness = 5;
    std::uint32_t seed = 0;  // the interleavings of the threaded checks
    int repeat = 1;          // how often they run theirs
    std::string result;      // the file the outcome goes to
};

// Runs one check and writes its outcome; ends the process.
[[noreturn]] void runCheckProcess(const ChildArguments& arguments);

// Runs one check in this process, its steps on the console, a fault left to the debugger.
Outcome runCheckInProcess(const ChildArguments& arguments);

}  // namespace refhost::validate
