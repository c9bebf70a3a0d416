/*
 * Runs the chosen checks, each in its own process, a limited number at a time, and hands out their
 * outcomes in the order they were chosen. A loop starts processes, collects those that have ended
 * and waits for the next. An ended check's outcome is read from its result file; when that file
 * stops short, the exit, the last step and the printed output are put together into a failure that
 * names the call.
 */
#include "refhost/validate/run/runner.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>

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

// Picks the one printed line that best tells why a process ended: the line with a known mark, else
// the last line that is not empty, else nothing.
std::string whyItEnded(const std::string& printed) {
    std::istringstream lines(printed);
    std::string line;
    std::string last;
    // The order of this list decides, not the place in the output, so a sanitizer's report wins
    // over a general "ERROR: " printed before it.
    for (const char* mark :
         {"ERROR: AddressSanitizer", "WARNING: ThreadSanitizer", "runtime error:", "terminate called", "ERROR: "}) {
        const std::size_t at = printed.find(mark);
        if (at == std::string::npos) continue;
        const std::size_t start = printed.rfind('\n', at);
        const std::size_t end = printed.find('\n', at);
        // With newlines at 10 and 30 this takes the 19 characters from 11 on. When the line is the
        // first one, start is npos and the unsigned sum wraps round to exactly end, the length
        // from 0.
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
        // The export named earliest in the step wins. A name not found gives npos, which is never
        // smaller, so a step without any export name is returned whole.
        if (at < first) {
            first = at;
            call = name;
        }
    }
    return call;
}

// Fills in a cut outcome from how its process ended. It must hold a stop on entry, and has none
// afterwards if the process never started.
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
        // refhost ended the process itself, so its exit code says nothing about the check.
        stop.code.reset();
        stop.error = "timeLimit";
        stop.cause = "no return (a hang or a deadlock)";
        return;
    }
    if (exit.how == Exit::How::NotStarted) {
        out.detail = "the check's process could not be started";
        // No call was cut short. The reference above is dead after this, hence the return straight
        // away; endingReason also tells this case by the missing stop.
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
        // Windows reports an unhandled exception as an exit code of error severity, from
        // 0xC0000000 up: 0xC0000005 is an access violation, while an exit code of 3 goes to the
        // branch below.
        out.got = faultText(exit.code);
        stop.error = faultKind(exit.code);
    } else {
        out.got = "exit code " + std::to_string(exit.code);
        stop.error = "exit";
    }
    // The place that the fault watch wrote goes before anything printed. It follows directly, as
    // in "signal 11 (Segmentation fault) at ...", while a printed line comes after a semicolon.
    const std::string why = stop.at.empty() ? whyItEnded(printed) : "at " + stop.at;
    if (!why.empty()) out.got += (stop.at.empty() ? "; " : " ") + why;
    stop.cause = out.got;
}

namespace {

// When a check counts as hung: `quietSeconds` without a new step, or two minutes in all
// (and the time its threads run). A check writes a step before every call that might not
// come back.
TimeLimit timeLimit(const Check& check, const Inputs& inputs, double quietSeconds) {
    // A check with threads that run 5 s and are repeated 3 times gets 120 + 15 = 135 s in all; one
    // without threads gets 120 s.
    return {quietSeconds, kWhole + (check.runsThreads ? inputs.threadSeconds * inputs.repeat : 0.0)};
}

// `refhost validate --run-check NAME` with the run's files, strictness and seed.
std::vector<std::string> argumentsOf(const Check& check, const LibraryFiles& paths, const Inputs& inputs,
                                     const std::string& result) {
    std::vector<std::string> words{"validate", "--run-check", check.name};
    // The first pair spells out its type, which the braced ones after it take on.
    for (const auto& [option, value] : {std::pair<const char*, std::string>{"--dll", paths.library},
                                        {"--valuetext", paths.valueText},
                                        {"--strictness", std::to_string(inputs.strictness)},
                                        {"--seed", std::to_string(inputs.seed)},
                                        {"--repeat", std::to_string(inputs.repeat)},
                                        {"--result", result}}) {
        words.insert(words.end(), {option, value});
    }
    return words;
}

// One check's process, with its files: made ready, then run.
class Running {
public:
    Running(std::size_t index, const Check& check, const LibraryFiles& paths, const Inputs& inputs, double quietSeconds)
        : index_(index),
          check_(check),
          limit_(timeLimit(check, inputs, quietSeconds)),
          child_(thisProgram(), argumentsOf(check, paths, inputs, result_.path()), output_.path(), result_.path(),
                 limit_) {}

    [[nodiscard]] std::size_t index() const { return index_; }
    Child& child() { return child_; }

    // What the check found, or what stopped its process.
    [[nodiscard]] Outcome outcome(const Exit& exit) const {
        // Read only after the process has ended, so a missing "end" line means that it was cut
        // short, not that it is still writing.
        Outcome outcome = readOutcome(readFile(result_.path()));
        // Points at the caller's check, which must therefore outlive the outcome.
        outcome.check = &check_;
        outcome.seconds = exit.seconds;
        if (outcome.stop) completeStopped(outcome, exit, readFile(output_.path()), limit_);
        return outcome;
    }

private:
    std::size_t index_;
    const Check& check_;
    // Members are initialised in the order declared here. The files and the limit must stay above
    // child_, whose constructor uses them; being last, the child is also destroyed first, and so
    // stopped before its files' objects go.
    const ScratchFile result_{"check.result"};
    const ScratchFile output_{"check.out"};
    TimeLimit limit_;
    Child child_;
};

// The checks that run threads first: they take longest, and the others then run beside them.
std::vector<std::size_t> startingOrder(const std::vector<const Check*>& chosen) {
    // Holds positions in chosen, not checks. If 1 and 3 of four run threads, the order is 1, 3, 0,
    // 2: the partition is stable and keeps each group in its given order.
    std::vector<std::size_t> order(chosen.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The iterator form: clang 14 cannot take the ranges one over libstdc++ 12's subrange.
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return chosen[i]->runsThreads; });
    return order;
}

}  // namespace

std::vector<Outcome> runChecks(const std::vector<const Check*>& chosen, const LibraryFiles& paths, const Inputs& inputs,
                               double quietSeconds, unsigned jobs, const std::function<void(const Outcome&)>& done) {
    // Indexed by position in chosen, so it does not matter which check starts or ends first; an
    // empty place is a check not finished yet.
    std::vector<std::optional<Outcome>> results(chosen.size());
    std::vector<std::unique_ptr<Running>> running;
    // The next check's process, made ready while the others run: a process takes a while
    // to start under Wine, and that time is then not a slot's.
    std::unique_ptr<Running> ready;
    const std::vector<std::size_t> order = startingOrder(chosen);
    std::size_t made = 0;
    std::size_t handed = 0;
    const auto makeNext = [&] {
        // Keeps at most one process waiting ready. Moving it into the running list empties the
        // pointer, which lets the next one be made.
        if (!ready && made < order.size()) {
            ready = std::make_unique<Running>(order[made], *chosen[order[made]], paths, inputs, quietSeconds);
            ++made;
        }
    };
    while (handed < chosen.size()) {
        // Fills the free slots, with 0 jobs counting as 1. The loop also stops when no check is
        // left to make ready.
        for (makeNext(); ready && running.size() < std::max(1u, jobs); makeNext()) {
            ready->child().run();
            running.push_back(std::move(ready));
        }
        makeNext();
        std::erase_if(running, [&](const std::unique_ptr<Running>& one) {
            const std::optional<Exit> exit = one->child().ended();
            // The outcome is taken before the erase destroys this object along with its files. A
            // process that never started reports its exit here too, so it cannot hold a slot.
            if (exit) results[one->index()] = one->outcome(*exit);
            return exit.has_value();
        });
        // Stops at the first check without a result: with 0 and 2 finished and 1 still running,
        // only 0 is handed out, and 2 follows once 1 is done.
        for (; handed < chosen.size() && results[handed]; ++handed) done(*results[handed]);
        std::vector<Child*> children;
        for (const std::unique_ptr<Running>& one : running) children.push_back(&one->child());
        if (!children.empty()) awaitAny(children);
    }
    std::vector<Outcome> inOrder;
    // Every place is filled by now, since the loop above ends only when each result has been
    // handed out.
    for (std::optional<Outcome>& result : results) inOrder.push_back(std::move(*result));
    return inOrder;
}

}  // namespace refhost::validate
