// `refhost snapshot` and `refhost compare`: what a library answers, kept as a file, and what
// changed between two builds of a library, answer by answer.
#pragma once

#include "refhost/shell/options.h"

namespace refhost::compare {

// Writes the snapshot of the library to --out; with --ask, the hidden child of one group.
int snapshotMain(const Options& options);

// Compares OLD and NEW, each a library or a snapshot file: 0 when every answer is the
// same, kExitDiffers when one differs.
int compareMain(const Options& options);

}  // namespace refhost::compare
