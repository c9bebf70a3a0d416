// The parent's side: every check in a child process of its own, with a time limit, and
// what became of each, also when its process crashed or hung.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "refhost/host/library_host.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/run/process.h"

namespace refhost::validate {

// The export a step names first ("GetCompo" in "GetCompo, language 9"); the step itself
// when it names none.
std::string callOf(const std::string& step);

// What a crashed process printed that says why: the sanitizer's or runtime's own line, or
// its last line.
std::string whyItEnded(const std::string& printed);

// Completes the outcome of a check whose process was stopped before it came (`cut`, as
// readOutcome gives it): failed, with what stopped it in the step it was in.
void completeStopped(Outcome& cut, const Exit& exit, const std::string& printed, const TimeLimit& limit);

// Runs `chosen`, each check in a process of its own, up to `jobs` processes at a time, in
// one loop over those running; hands each outcome to `done` in the order of `chosen`, as
// soon as it and those before it are in.
std::vector<Outcome> runChecks(const std::vector<const Check*>& chosen, const LibraryFiles& paths, const Inputs& inputs,
                               double quietSeconds, unsigned jobs, const std::function<void(const Outcome&)>& done);

}  // namespace refhost::validate
