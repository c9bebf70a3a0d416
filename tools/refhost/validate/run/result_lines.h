// The lines a check's process writes for the runner: "step" before each call that might
// not come back, then the outcome, then "end". Values are escaped to stay on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "refhost/validate/checks/check.h"
#include "refhost/validate/run/process.h"

namespace refhost::validate {

// What the runner reads back from a check's process.
struct Reported {
    std::string lastStep;
    std::optional<std::uint32_t> fault;  // a fault that ended the check
    std::optional<int> signal;           // natively, the signal that did
    std::string faultAt;                 // its instruction as module + offset, when known
    std::string faultPast;               // "wrote past the end of a buffer of capacity 7"
    std::optional<Outcome> outcome;      // nothing when the process ended before it
};

void writeStep(const LineFile& file, const std::string& what);
void writeFault(const LineFile& file, std::uint32_t code);
void writeSignal(const LineFile& file, int number);
void writeFaultAt(const LineFile& file, const std::string& where);
void writeFaultPast(const LineFile& file, const std::string& what);
void writeOutcome(const LineFile& file, const Outcome& outcome);
Reported readReported(const std::string& text);

}  // namespace refhost::validate
