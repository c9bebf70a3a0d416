// The parent's side: one check in a child process of its own, with a time limit, and
// what became of it, also when the process crashed or hung.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "refhost/host/library_host.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/run/process.h"

namespace refhost::validate {

// How a check's process ended when the check did not end by itself: a fault (its code
// and its kind in a word), a signal, an exit code, or the time limit (no code).
struct Ending {
    std::optional<std::uint32_t> code;
    std::string error;
    std::string call;   // the export that was running, as the last step names it ("GetCompo")
    std::string cause;  // what ended it, where: "access violation (0xC0000005) at Fixture.dll+0x1A2B"
};

// The export a step names first ("GetCompo" in "GetCompo, language 9"); the step itself
// when it names none.
std::string callOf(const std::string& step);

// What a crashed process printed that says why: the sanitizer's or runtime's own line, or
// its last line.
std::string whyItEnded(const std::string& printed);

struct CheckResult {
    const Check* check = nullptr;
    Outcome outcome;
    std::optional<Ending> ending;
    double seconds = 0;
};

// When a check counts as hung: `quietSeconds` without a new step, or two minutes in all
// (and the time its threads run). A check writes a step before every call that might not
// come back.
TimeLimit timeLimit(const Check& check, const Inputs& inputs, double quietSeconds);

CheckResult runCheck(const Check& check, const LibraryFiles& paths, const Inputs& inputs, double quietSeconds);

// Runs `chosen`, up to `jobs` processes at a time, and hands each result to `done` in
// the order of `chosen`, as soon as it and those before it are in.
std::vector<CheckResult> runChecks(const std::vector<const Check*>& chosen, const LibraryFiles& paths,
                                   const Inputs& inputs, double quietSeconds, unsigned jobs,
                                   const std::function<void(const CheckResult&)>& done);

}  // namespace refhost::validate
