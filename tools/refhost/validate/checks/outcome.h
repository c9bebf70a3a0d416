// The outcome of a check: the one result that travels from the check's body through the
// lines its process writes to the runner, and from there to every report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace refhost::validate {

struct Check;

enum class Status { Passed, Failed, Skipped };

// The one spelling of each status: in the lines a check's process writes and in every
// report ("passed", "failed", "skipped").
const char* statusWord(Status status);
// The status a word spells; Failed for a word that spells none.
Status statusNamed(std::string_view word);

// How a check's process was stopped before its check gave an outcome.
struct Stop {
    std::optional<std::uint32_t> code;  // the fault, the signal or the exit code; none for the time limit
    std::string error;                  // its kind in a word: "accessViolation", "signal", "exit", "timeLimit"
    std::string call;                   // the export that was running, as the last step names it ("GetCompo")
    std::string cause;                  // what ended it, where: "access violation (0xC0000005) at Fixture.dll+0x1A2B"
    // What the process's fault watch wrote before it ended: the faulting instruction as
    // module + offset, and "wrote past the end of a buffer of capacity 7".
    std::string at;
    std::string past;
};

struct Outcome {
    const Check* check = nullptr;  // set where the check ran
    Status status = Status::Passed;
    std::string detail;    // failed: the case that broke the rule; skipped: why; passed: a note, if any
    std::string expected;  // failed only
    std::string got;
    std::size_t cases = 0;                // the inputs tried
    std::size_t failedCases = 0;          // of them, those that broke the rule
    std::vector<std::string> notChecked;  // the parts of the check that did not run, each with why
    // Set by the runner: the last step the check's process named, what stopped that process
    // when it ended before the outcome came (the cases are then not known), its time.
    std::string step;
    std::optional<Stop> stop;
    double seconds = 0;
};

Outcome skipped(std::string why);

}  // namespace refhost::validate
