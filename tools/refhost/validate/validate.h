// `refhost validate`: checks a component library of this host, each check in a process
// of its own; and the hidden `refhost --run-check NAME ...` that such a process runs.
#pragma once

#include <string>
#include <vector>

namespace refhost::validate {

// Whether `args` (without the program name) ask for a validation or for one check.
bool handles(const std::vector<std::string>& args);

// Runs it; the exit code: 0 when every check that ran passed, kExitChecksFailed when one
// failed, kExitNothingChecked when none ran to a verdict. Throws
// UsageError, SetupError and OutputError as the other commands do.
int validateMain(const std::vector<std::string>& args);

}  // namespace refhost::validate
