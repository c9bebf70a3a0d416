// The parent's side: one check in a child process of its own, with a time limit, and
// what became of it, also when the process crashed or hung.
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

// When a check counts as hung: `quietSeconds` without a new step, or two minutes in all
// (and the time its threads run). A check writes a step before every call that might not
// come back.
TimeLimit timeLimit(const Check& check, const Inputs& inputs, double quietSeconds);

// Completes the outcome of a check whose process was stopped before it came (`cut`, as
// readOutcome gives it): failed, with what stopped it in the step it was in.
void completeStopped(Outcome& cut, const Exit& exit, const std::string& printed, const TimeLimit& limit);

Outcome runCheck(const Check& check, const LibraryFiles& paths, const Inputs& inputs, double quietSeconds);

// Runs `chosen`, up to `jobs` processes at a time, and hands each result to `done` in
// the order of `chosen`, as soon as it and those before it are in.
std::vector<Outcome> runChecks(const std::vector<const Check*>& chosen, const LibraryFiles& paths, const Inputs& inputs,
                               double quietSeconds, unsigned jobs, const std::function<void(const Outcome&)>& done);

}  // namespace refhost::validate
