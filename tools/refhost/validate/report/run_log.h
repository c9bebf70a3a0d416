// The whole run as a user attaches it to a report: the machine, the libraries' paths,
// sizes and hashes, and every check's result; as text and in the reference host's JSON.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "refhost/output/json.h"
#include "refhost/validate/report/sha256.h"
#include "refhost/validate/run/runner.h"

namespace refhost::validate {

struct Machine {
    std::string system;               // "Windows 10.0.19045", "Linux 6.1.0 x86_64"
    std::optional<std::string> wine;  // the Wine version, when it runs under Wine
    std::string processor;            // the architecture and the number of processors
};

struct LibraryFile {
    std::string path;
    std::optional<FileDigest> digest;
};

struct Run {
    Machine machine;
    std::string refhost;  // the program that ran the checks
    LibraryFile library;
    LibraryFile valueText;
    int strictness = 5;
    std::string include;
    std::string exclude;
    std::string scratch;     // the run's own scratch folder, gone when the run ends
    std::uint32_t seed = 0;  // the threaded checks' order of calls, to repeat a run with --seed
    int repeat = 1;
    std::vector<std::string> leftOut;  // what the strictness and the selection did not check
    std::vector<Outcome> results;
    double seconds = 0;
};

// One thing that ended several checks' processes: the same call with the same fault.
struct Cause {
    std::string call;
    std::string what;
    std::vector<std::string> checks;
};
std::vector<Cause> causes(const Run& run);

// Whether any check ran to a verdict (passed or failed); a run where none did proves nothing.
bool anyVerdict(const std::vector<Outcome>& results);
// 0 when every check that ran passed, kExitChecksFailed when one failed, kExitNothingChecked
// when none ran to a verdict.
int exitCode(const std::vector<Outcome>& results);

Machine thisMachine();
LibraryFile libraryFile(const std::string& path);

// The log a user attaches to a report: opened before the run, so that a path that cannot
// be written is found first; OutputError with the system's reason when it cannot.
class RunLogFile {
public:
    explicit RunLogFile(const std::string& path);
    void write(const std::string& whole);

private:
    [[noreturn]] void fail() const;
    std::string path_;
    std::ofstream file_;
};

// The machine and the libraries; one check's lines.
std::string runHeader(const Run& run);
std::string checkText(const Outcome& outcome);
// The run as text; `onlyFailed` leaves out the checks that passed or were skipped.
std::string runText(const Run& run, bool onlyFailed);
Json runJson(const Run& run);
// "27 of 28 checks ran: 26 passed, 1 failed; 1 skipped; in 3.40 s"
std::string summaryLine(const Run& run);
// The summary's further lines: each cause and the checks it stopped, what was left out.
std::string summaryNotes(const Run& run);

}  // namespace refhost::validate
