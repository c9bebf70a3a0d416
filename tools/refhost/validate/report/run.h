// A whole validation run as every report shows it: the machine, the libraries' paths,
// sizes and hashes, the selection, and every check's outcome; what the run did not check,
// the causes that stopped checks' processes, and the exit code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "refhost/validate/checks/check.h"
#include "refhost/validate/report/sha256.h"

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

Machine thisMachine();
// The version of the reference host that ran the checks.
const char* refhostVersion();
LibraryFile libraryFile(const std::string& path);

// One thing that ended several checks' processes: the same call with the same fault.
struct Cause {
    std::string call;
    std::string what;
    std::vector<std::string> checks;
};
std::vector<Cause> causes(const Run& run);

// Checks skipped for the same reason, in the order the first of them ran.
struct SkippedAlike {
    std::string why;
    std::vector<const Check*> checks;
};
std::vector<SkippedAlike> skippedAlike(const std::vector<Outcome>& results);
// The names of `checks`, those of one group after each other folded under it:
// "frame.registers-kept, kovask.{identity, catalogue}".
std::string foldedNames(const std::vector<const Check*>& checks);

// Everything the run did not check, one sentence each: what the strictness and the
// selection left out, the parts a check could not run, and the checks skipped.
std::vector<std::string> notChecked(const Run& run);

std::size_t counted(const std::vector<Outcome>& results, Status status);
// Whether any check ran to a verdict (passed or failed); a run where none did proves nothing.
bool anyVerdict(const std::vector<Outcome>& results);
// 0 when every check that ran passed, kExitChecksFailed when one failed, kExitNothingChecked
// when none ran to a verdict.
int exitCode(const std::vector<Outcome>& results);

}  // namespace refhost::validate
