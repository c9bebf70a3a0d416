// `refhost validate`: checks a component library of this host, each check in a process
// of its own; and the hidden `refhost validate --run-check NAME ...` that such a process
// runs, and `--probe-inputs`, the one that tries both libraries first.
#pragma once

#include "refhost/shell/options.h"

namespace refhost::validate {

// Runs it; the exit code: 0 when every check that ran passed, kExitChecksFailed when one
// failed, kExitNothingChecked when none ran to a verdict. Throws
// UsageError, SetupError and OutputError as the other commands do.
int validateMain(const Options& options);

}  // namespace refhost::validate
