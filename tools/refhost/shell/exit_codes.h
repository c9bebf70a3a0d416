// Why the reference host could not carry a command out, each kind with the exit code it
// ends with; every help lists the codes from here.
#pragma once

#include <span>
#include <stdexcept>

namespace refhost {

// A command line that cannot be carried out; the message is the one line shown.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The session cannot start (no plug-in at the path, an export missing) or the plug-in did
// not give what every host needs (its catalogue, a bitmap); one line.
struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file or folder the command writes could not be made; the line carries the system's reason.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ExitCode {
    int code;
    const char* meaning;
    const char* command = nullptr;  // the one command that ends with it; nullptr: any
};

inline constexpr int kExitOutput = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSetup = 3;
inline constexpr int kExitFault = 4;
inline constexpr int kExitChecksFailed = 5;
inline constexpr int kExitNothingChecked = 6;
inline constexpr int kExitDiffers = 7;

inline constexpr ExitCode kExitCodes[] = {
    {.code = 0, .meaning = "done"},
    {.code = kExitOutput,
     .meaning = "the command could not finish: a file or folder could not be written (the line on "
                "standard error says why)"},
    {.code = kExitUsage, .meaning = "the command line is wrong (the line on standard error says how)"},
    {.code = kExitSetup,
     .meaning = "the plug-in or the value-text library could not be loaded, or the plug-in gave no catalogue or "
                "bitmap"},
    {.code = kExitFault, .meaning = "a fault that nothing caught stopped the reference host"},
    {.code = kExitChecksFailed, .meaning = "a check failed (the run says which and why)", .command = "validate"},
    {.code = kExitNothingChecked,
     .meaning = "no check ran to a verdict, each was skipped (the run says why); no pass",
     .command = "validate"},
    {.code = kExitDiffers,
     .meaning = "an answer of the two libraries differs (the report says which, grouped by what a user sees)",
     .command = "compare"},
};

}  // namespace refhost
