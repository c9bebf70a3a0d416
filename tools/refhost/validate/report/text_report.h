// The run as text: on the console as it goes, and whole in the log.
#pragma once

#include <string>
#include <vector>

#include "refhost/validate/report/run.h"

namespace refhost::validate {

// The machine and the libraries.
std::string runHeader(const Run& run);
// One check's lines, for a check that passed or failed.
std::string checkText(const Outcome& outcome);
// The skipped checks, those skipped alike in one entry: their names and the reason once.
std::string skippedText(const std::vector<Outcome>& results);
// The run as text; `onlyFailed` leaves out the checks that passed or were skipped.
std::string runText(const Run& run, bool onlyFailed);
// "27 of 28 checks ran: 26 passed, 1 failed; 1 skipped; in 3.40 s"
std::string summaryLine(const Run& run);
// The summary's further lines: each cause and the checks it stopped, what was not checked.
std::string summaryNotes(const Run& run);

}  // namespace refhost::validate
