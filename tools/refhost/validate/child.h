// The side of a check's own process: `refhost --run-check NAME ...`, which the runner
// starts for every check.
#pragma once

#include <string>

namespace refhost::validate {

struct ChildArguments {
    std::string check;
    std::string library;
    std::string valueText;
    int strictness = 5;
    std::string result;  // the file the outcome goes to
};

// Runs one check and writes its outcome; ends the process.
[[noreturn]] void runCheckProcess(const ChildArguments& arguments);

}  // namespace refhost::validate
