#include "refhost/validate/run/runner.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

#include "hostsim/exports.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/run/process.h"
#include "refhost/validate/run/result_lines.h"
#include "refhost/validate/run/scratch.h"

namespace refhost::validate {
namespace {

// Two minutes in all is more than any check takes on a loaded machine.
constexpr double kWhole = 120.0;

}  // namespace

std::string whyItEnded(const std::string& printed) {
    std::istringstream lines(printed);
    std::string line;
    std::string last;
    for (const char* mark :
         {"ERROR: AddressSanitizer", "WARNING: ThreadSanitizer", "runtime error:", "terminate called", "ERROR: "}) {
        const std::size_t at = printed.find(mark);
        if (at == std::string::npos) continue;
        const std::size_t start = printed.rfind('\n', at);
        const std::size_t end = printed.find('\n', at);
        return printed.substr(start == std::string::npos ? 0 : start + 1,
                              end == std::string::npos ? end : end - start - 1);
    }
    while (std::getline(lines, line)) {
        if (!line.empty()) last = line;
    }
    return last;
}

std::string callOf(const std::string& step) {
    std::size_t first = std::string::npos;
    std::string call = step;
    for (const char* name : hostsim::kExportNames) {
        const std::size_t at = step.find(name);
        if (at < first) {
            first = at;
            call = name;
        }
    }
    return call;
}

void completeStopped(Outcome& out, const Exit& exit, const std::string& printed, const TimeLimit& limit) {
    Stop& stop = *out.stop;
    out.status = Status::Failed;
    out.seconds = exit.seconds;
    const std::string during = out.step.empty() ? "before its first step" : out.step;
    stop.call = callOf(during);
    if (exit.how == Exit::How::Quiet || exit.how == Exit::How::TimedOut) {
        const bool quiet = exit.how == Exit::How::Quiet;
        out.detail = (quiet ? "no new step for " + std::to_string(static_cast<int>(limit.quiet)) + " s"
                            : "no result in " + std::to_string(static_cast<int>(limit.whole)) + " s") +
                     " (a hang or a deadlock); last step: " + during;
        out.expected = "a step at least every " + std::to_string(static_cast<int>(limit.quiet)) + " s, a result in " +
                       std::to_string(static_cast<int>(limit.whole)) + " s";
        out.got = "still running, stopped";
        stop.code.reset();
        stop.error = "timeLimit";
        stop.cause = "no return (a hang or a deadlock)";
        return;
    }
    if (exit.how == Exit::How::NotStarted) {
        out.detail = "the check's process could not be started";
        out.stop.reset();
        return;
    }
    out.detail = "the process ended during: " + during + (stop.past.empty() ? "" : ": " + stop.past);
    out.expected = "every call returns, or raises one of the host's errors where its contract has one";
    stop.code = exit.code;
    if (exit.how == Exit::How::Signalled) {
        out.got = "signal " + std::to_string(exit.code) + " (" + signalName(exit.code) + ")";
        stop.error = "signal";
    } else if (exit.code >= 0xC0000000) {
        out.got = faultText(exit.code);
        stop.error = faultKind(exit.code);
    } else {
        out.got = "exit code " + std::to_string(exit.code);
        stop.error = "exit";
    }
    const std::string why = stop.at.empty() ? whyItEnded(printed) : "at " + stop.at;
    if (!why.empty()) out.got += (stop.at.empty() ? "; " : " ") + why;
    stop.cause = out.got;
}

TimeLimit timeLimit(const Check& check, const Inputs& inputs, double quietSeconds) {
    return {quietSeconds, kWhole + (check.runsThreads ? inputs.threadSeconds * inputs.repeat : 0.0)};
}

Outcome runCheck(const Check& check, const LibraryFiles& paths, const Inputs& inputs, double quietSeconds) {
    const ScratchFile result("check.result");
    const ScratchFile output("check.out");
    const TimeLimit limit = timeLimit(check, inputs, quietSeconds);
    const Exit exit =
        runProcess(thisProgram(),
                   {"validate", "--run-check", check.name, "--dll", paths.library, "--valuetext", paths.valueText,
                    "--strictness", std::to_string(inputs.strictness), "--seed", std::to_string(inputs.seed),
                    "--repeat", std::to_string(inputs.repeat), "--result", result.path()},
                   output.path(), result.path(), limit);
    Outcome outcome = readOutcome(readFile(result.path()));
    outcome.check = &check;
    outcome.seconds = exit.seconds;
    if (outcome.stop) completeStopped(outcome, exit, readFile(output.path()), limit);
    return outcome;
}

namespace {

// What the workers share: kept alive by each of them, since a worker whose start Wine
// lost may still begin after the run is over (it then finds nothing left to do).
struct Shared {
    std::vector<const Check*> chosen;
    LibraryFiles paths;
    Inputs inputs;
    double quietSeconds = 0;
    std::vector<std::optional<Outcome>> results;
    std::mutex lock;
    std::condition_variable arrived;
    std::atomic<std::size_t> next{0};
};

}  // namespace

namespace {

// Runs the next check nobody has taken yet, if any, and files its result.
bool runNextCheck(Shared& shared) {
    const std::size_t i = shared.next++;
    if (i >= shared.chosen.size()) return false;
    Outcome result = runCheck(*shared.chosen[i], shared.paths, shared.inputs, shared.quietSeconds);
    const std::lock_guard<std::mutex> guard(shared.lock);
    shared.results[i] = std::move(result);
    shared.arrived.notify_all();
    return true;
}

}  // namespace

std::vector<Outcome> runChecks(const std::vector<const Check*>& chosen, const LibraryFiles& paths, const Inputs& inputs,
                               double quietSeconds, unsigned jobs, const std::function<void(const Outcome&)>& done) {
    auto shared = std::make_shared<Shared>();
    shared->chosen = chosen;
    shared->paths = paths;
    shared->inputs = inputs;
    shared->quietSeconds = quietSeconds;
    shared->results.resize(chosen.size());
    // The calling thread is one of the workers: under load Wine may lose a new thread's
    // start, and a run whose every helper was lost must still end.
    for (unsigned j = 1; j < std::max(1u, jobs); ++j) {
        std::thread([shared] {
            while (runNextCheck(*shared)) {
            }
        }).detach();
    }
    std::vector<Outcome> inOrder;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        std::unique_lock<std::mutex> guard(shared->lock);
        while (!shared->results[i]) {
            guard.unlock();
            // A check nobody has taken is run here; else the result is waited for, woken or
            // looking again now and then, since a wake-up may be lost.
            const bool ranOne = runNextCheck(*shared);
            guard.lock();
            if (!ranOne && !shared->results[i]) shared->arrived.wait_for(guard, std::chrono::milliseconds(100));
        }
        inOrder.push_back(*shared->results[i]);
        guard.unlock();
        done(inOrder.back());
    }
    return inOrder;
}

}  // namespace refhost::validate
