#include "refhost/validate/validate.h"

#include <chrono>
#include <random>
#include <regex>

#include "hostsim/loader.h"
#include "refhost/host/raised_names.h"
#include "refhost/shell/console.h"
#include "refhost/shell/exit_codes.h"
#include "refhost/shell/options.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/report/check_list.h"
#include "refhost/validate/report/json_report.h"
#include "refhost/validate/report/junit_report.h"
#include "refhost/validate/report/report_file.h"
#include "refhost/validate/report/run.h"
#include "refhost/validate/report/text_report.h"
#include "refhost/validate/run/child.h"
#include "refhost/validate/run/inputs.h"
#include "refhost/validate/run/process.h"
#include "refhost/validate/run/runner.h"
#include "refhost/validate/run/scratch.h"

namespace refhost::validate {
namespace {

// The checks' processes that run at a time.
constexpr unsigned kJobs = 4;

// The files a run checks: both beside refhost unless given.
LibraryFiles filesOf(const Options& o) {
    return {.library = o.dll.empty() ? hostsim::programFolder() + hostsim::pluginFile() : o.dll,
            .valueText =
                o.valueText.empty() ? hostsim::programFolder() + hostsim::valueLibraryFile("pelmorad") : o.valueText};
}

// What a check's process is started with: the run's paths, strictness and seed.
ChildArguments childOf(const Options& o, const LibraryFiles& paths) {
    // Without --seed each call draws a new random seed, so a run calls this once and takes the
    // seed for both its log and its checks from that one result. A given seed of 0 counts as
    // given.
    return {.check = o.runCheck,
            .library = paths.library,
            .valueText = paths.valueText,
            .strictness = static_cast<int>(o.strictness),
            .seed = o.seed ? *o.seed : std::random_device{}(),
            .repeat = static_cast<int>(o.repeat),
            .result = o.result};
}

// Turns the library's regex_error into a UsageError that names the option, so that a mistyped
// pattern is reported as wrong usage.
std::regex pattern(const std::string& text, const char* option) {
    try {
        return std::regex(text);
    } catch (const std::regex_error&) {
        throw UsageError(std::string(option) + " takes a regular expression, not \"" + text + "\"");
    }
}

std::vector<const Check*> selected(const Options& o) {
    // The patterns are searched for within the name, so "Get" picks every name containing it. Left
    // empty, include becomes ".", which any ordinary name matches, and exclude becomes "$^", which
    // no non-empty name does.
    const std::regex include = pattern(o.include.empty() ? "." : o.include, "--include");
    const std::regex exclude = pattern(o.exclude.empty() ? "$^" : o.exclude, "--exclude");
    std::vector<const Check*> chosen;
    for (const Check& check : checks()) {
        // A check from strictness 7 is left out at 5 and taken at 7 or above.
        if (check.fromStrictness > static_cast<int>(o.strictness)) continue;
        if (!std::regex_search(check.name, include) || std::regex_search(check.name, exclude)) continue;
        // Points into what checks() returns, which therefore has to stay in place for the whole
        // run.
        chosen.push_back(&check);
    }
    return chosen;
}

}  // namespace

int validateMain(const Options& o) {
    const LibraryFiles paths = filesOf(o);
    const ChildArguments child = childOf(o, paths);
    if (o.probeInputs) runInputsProcess(paths, o.result);
    if (!o.runCheck.empty()) runCheckProcess(child);
    if (o.list) {
        print(o.json ? checkListJson().dump() + "\n" : checkList());
        return 0;
    }
    const double quietSeconds = o.timeLimit;
    const ScratchFolder scratch;
    Run run{.machine = thisMachine(),
            .refhost = thisProgram(),
            .library = libraryFile(paths.library),
            .valueText = libraryFile(paths.valueText),
            .strictness = child.strictness,
            .include = o.include,
            .exclude = o.exclude,
            .scratch = scratchFolder(),
            .seed = child.seed,
            .repeat = child.repeat,
            .leftOut = {},
            .results = {},
            .seconds = 0};
    if (!run.library.digest) throw SetupError("cannot read the library " + paths.library);
    if (!run.valueText.digest) {
        throw SetupError("cannot read the value-text library " + paths.valueText +
                         " (--valuetext names the simulator's pelmorad.dll)");
    }
    const std::vector<const Check*> chosen = selected(o);
    if (chosen.empty()) throw UsageError("no check is chosen (refhost validate --list names them)");
    ReportFile log(o.log, "the log");
    ReportFile junit(o.junit, "the JUnit report");
    requireUsableInputs(paths, quietSeconds);
    if (!o.inProcess.empty()) {
        ChildArguments one = child;
        one.check = o.inProcess;
        const Outcome outcome = runCheckInProcess(one);
        print(outcome.status == Status::Skipped ? skippedText({outcome}) : checkText(outcome));
        return exitCode({outcome});
    }
    const auto began = std::chrono::steady_clock::now();
    Inputs inputs = inputsFor(child.strictness);
    inputs.seed = child.seed;
    inputs.repeat = child.repeat;
    run.leftOut = leftOutAt(child.strictness, chosen.size());
    if (!o.json) print(runHeader(run));
    // The checks that passed or failed show as they come; the skipped ones, those skipped
    // alike together, after them.
    run.results = runChecks(chosen, paths, inputs, quietSeconds, kJobs, [&](const Outcome& result) {
        const bool shown = result.status == Status::Failed || (!o.onlyFailed && result.status == Status::Passed);
        if (!o.json && shown) print(checkText(result));
    });
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!o.json && !o.onlyFailed) print(skippedText(run.results));
    const std::string whole = o.json ? runJson(run).dump() : runText(run, false);
    print(o.json ? whole : "\n" + summaryLine(run) + "\n" + summaryNotes(run));
    log.write(whole);
    junit.write(runJunit(run));
    return exitCode(run.results);
}

}  // namespace refhost::validate
