// The lines a check's process writes for the runner: "step" before each call that might
// not come back, "at" and "past" when a fault ends it, else its outcome, then "end".
// Values are escaped to stay on one line. Each line reaches the file at once, so the
// runner reads how far a process came that died.
#pragma once

#include <string>

#include "refhost/validate/checks/outcome.h"
#include "refhost/validate/run/process.h"

namespace refhost::validate {

void writeStep(const LineFile& file, const std::string& what);
void writeFaultAt(const LineFile& file, const std::string& where);
void writeFaultPast(const LineFile& file, const std::string& what);
void writeOutcome(const LineFile& file, const Outcome& outcome);

// The outcome the lines hold, with its last step; when they end before it, one whose
// `stop` holds what the fault watch wrote, for the runner to complete.
Outcome readOutcome(const std::string& text);

}  // namespace refhost::validate
