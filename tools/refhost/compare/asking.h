// Taking a snapshot: each group of questions asked in a child process of refhost's own
// (`refhost snapshot --ask GROUP:FIRST`), which writes a line before each question and one
// with its answer; a crash or a hang ends the child only, becomes that question's answer,
// and the group goes on in a new child from the question after it.
#pragma once

#include <string>

#include "refhost/compare/snapshot_file.h"
#include "refhost/host/library_host.h"

namespace refhost::compare {

// The snapshot of the library `files` name; a SetupError when a file is not there. A library
// the loader refuses answers that it did not load. The
// children's files go to the run's scratch folder, which a validate::ScratchFolder of the
// caller's removes.
// A child that writes nothing for `quietSeconds` counts as hung.
Snapshot takeSnapshot(const LibraryFiles& files, double quietSeconds);

// The child's side: asks the questions of `group` from the one numbered `first` on, and
// writes them and their answers to `result`; ends the process.
[[noreturn]] void askGroup(const std::string& groupAndFirst, const LibraryFiles& files, const std::string& result);

}  // namespace refhost::compare
