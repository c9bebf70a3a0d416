// The whole run as a user attaches it to a report: the machine, the libraries' paths,
// sizes and hashes, and every check's result; as text and in the reference host's JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "refhost/output/json.h"
#include "refhost/validate/runner.h"
#include "refhost/validate/sha256.h"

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
    std::vector<CheckResult> results;
    double seconds = 0;
};

Machine thisMachine();
LibraryFile libraryFile(const std::string& path);

// The machine and the libraries; one check's lines.
std::string runHeader(const Run& run);
std::string checkText(const CheckResult& result);
// The run as text; `onlyFailed` leaves out the checks that passed or were skipped.
std::string runText(const Run& run, bool onlyFailed);
Json runJson(const Run& run);
// "22 checks: 21 passed, 1 failed, 0 skipped in 3.4 s"
std::string summaryLine(const Run& run);

}  // namespace refhost::validate
