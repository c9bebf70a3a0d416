// The two libraries tried before any check runs: each a library of this program's own
// kind (a 32-bit DLL under Windows), the value-text library with both its functions, the
// library under test loading with its exports. Loading runs in a process of its own, so
// that a library that crashes while it loads says so instead of stopping refhost.
#pragma once

#include <string>

#include "refhost/validate/run/runner.h"

namespace refhost::validate {

// Throws SetupError with one line that names the file and the reason when either library
// cannot serve.
void requireUsableInputs(const LibraryFiles& paths, double quietSeconds);

// The process that tries them: writes an outcome whose detail is the reason, and ends.
[[noreturn]] void runInputsProcess(const LibraryFiles& paths, const std::string& resultFile);

}  // namespace refhost::validate
