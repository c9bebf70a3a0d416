/*
 * Tries the two libraries before the checks run and turns whatever goes wrong into one SetupError
 * line. The parent's side first rejects a file of the wrong kind, then starts this same program
 * again to do the loading. The child's side writes a step before each load and an outcome at the
 * end. The parent reads that file back: a complete outcome is the child's own verdict, a cut one
 * means that a load ended or hung the child.
 */
#include "refhost/validate/run/inputs.h"

#include "hostsim/loader.h"
#include "refhost/host/library_host.h"
#include "refhost/shell/exit_codes.h"
#include "refhost/validate/run/binary_kind.h"
#include "refhost/validate/run/fault_watch.h"
#include "refhost/validate/run/process.h"
#include "refhost/validate/run/result_lines.h"
#include "refhost/validate/run/scratch.h"

namespace refhost::validate {
namespace {

constexpr const char* kValueTextHint = " (--valuetext names the simulator's pelmorad.dll)";

// Why loading ended the probe's process, in the words of a check that it ended.
std::string endingReason(Outcome cut, const Exit& exit, const std::string& printed) {
    // The empty limit is enough, since it only feeds the detail and expected texts, which are not
    // used here. The cut outcome must hold a stop, which is dereferenced at once.
    completeStopped(cut, exit, printed, {});
    // completeStopped clears the stop in one case only, a process that never started.
    if (!cut.stop) return "the process that loads it could not be started";
    if (cut.stop->error == "timeLimit") return "it did not return (a hang)";
    if (cut.stop->error == "exit") return "its loading ended the process with " + cut.got;
    return "it crashed while loading: " + cut.got;
}

}  // namespace

void requireUsableInputs(const LibraryFiles& paths, double quietSeconds) {
    const std::string program = thisProgram();
    if (const auto problem = notLoadableHere(paths.valueText, program)) {
        throw SetupError("the value-text library " + paths.valueText + " " + *problem + kValueTextHint);
    }
    // The value-text library is looked at first, so its problem is the one reported when both are
    // unusable.
    if (const auto problem = notLoadableHere(paths.library, program)) {
        throw SetupError("the library " + paths.library + " " + *problem);
    }
    const ScratchFile result("inputs.result");
    const ScratchFile output("inputs.out");
    const Exit exit = runProcess(program,
                                 {"validate", "--probe-inputs", "--dll", paths.library, "--valuetext", paths.valueText,
                                  "--result", result.path()},
                                 output.path(), result.path(), {quietSeconds, 120.0});
    const Outcome outcome = readOutcome(readFile(result.path()));
    if (!outcome.stop) {
        if (outcome.status == Status::Passed) return;
        throw SetupError(outcome.detail);
    }
    // This prefix must match the step text that runInputsProcess writes before it loads the
    // value-text library.
    const bool valueText = outcome.step.starts_with("value text");
    throw SetupError((valueText ? "the value-text library " + paths.valueText : "the library " + paths.library) +
                     " cannot be used: " + endingReason(outcome, exit, readFile(output.path())));
}

void runInputsProcess(const LibraryFiles& paths, const std::string& resultFile) {
    const LineFile file(resultFile);
    // Set before the first load, so that a fault during either load is recorded.
    watchFaults(file);
    Outcome outcome;
    writeStep(file, "value text: loading " + paths.valueText);
    std::string problem = hostsim::valueTextProblem(paths.valueText);
    if (!problem.empty()) problem += kValueTextHint;
    if (problem.empty()) {
        writeStep(file, "library: loading " + paths.library);
        const auto [folder, name] = folderAndFile(paths.library);
        const hostsim::Plugin library(folder, name);
        if (!library.loaded()) problem = library.error();
    }
    if (!problem.empty()) {
        outcome.status = Status::Failed;
        outcome.detail = problem;
    }
    writeOutcome(file, outcome);
    // The code is 0 for a failed outcome too: the verdict travels in the result file.
    endProcessNow(0);
}

}  // namespace refhost::validate
