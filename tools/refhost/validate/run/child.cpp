/*
 * Runs a single check, either in a process of its own or inside refhost for a debugger. ChildRun
 * is what the check sees of its surroundings: it creates the library host on demand, remembers the
 * last step and passes steps and an early outcome to two callbacks. Those callbacks are the main
 * difference between the two ways: runCheckProcess writes lines to the result file,
 * runCheckInProcess prints to the console. Both put the check through runBody, which turns the
 * exceptions it knows into outcomes, but only the separate process watches for faults.
 */
#include "refhost/validate/run/child.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

#include "hostsim/faults.h"
#include "refhost/host/library_host.h"
#include "refhost/shell/console.h"
#include "refhost/shell/exit_codes.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/floating_point.h"
#include "refhost/validate/run/fault_watch.h"
#include "refhost/validate/run/result_lines.h"

namespace refhost::validate {
namespace {

// Keeps a reference to the arguments, not a copy, so they must outlive it. The seed and the repeat
// count are set over what inputsFor chose for the strictness.
class ChildRun : public CheckRun {
public:
    using Ending = std::function<void(const Outcome&)>;
    ChildRun(const ChildArguments& arguments, std::function<void(const std::string&)> report, Ending end)
        : arguments_(arguments),
          report_(std::move(report)),
          end_(std::move(end)),
          inputs_(inputsFor(arguments.strictness)) {
        inputs_.seed = arguments.seed;
        inputs_.repeat = arguments.repeat;
    }

    LibraryHost& host() override {
        // The first Unavailable is remembered and thrown again, so a check that asks once more
        // gets the same reason without a second attempt to load. Any other exception is not
        // remembered and leaves host_ null, so the next call tries afresh.
        if (!unavailable_.empty()) throw Unavailable{unavailable_};
        if (host_ == nullptr) {
            try {
                host_ = std::make_unique<LibraryHost>(
                    LibraryFiles{.library = arguments_.library, .valueText = arguments_.valueText}, 9,
                    [this](const std::string& what) { step(what); });
            } catch (const Unavailable& reason) {
                unavailable_ = reason.reason;
                throw;
            }
        }
        return *host_;
    }
    [[nodiscard]] const Inputs& inputs() const override { return inputs_; }
    [[nodiscard]] const std::string& libraryPath() const override { return arguments_.library; }
    void step(const std::string& what) override {
        // Noted before it is reported, because checkError names this step as the one during which
        // the check stopped.
        lastStep_ = what;
        report_(what);
    }
    [[noreturn]] void endWith(const Outcome& outcome) override {
        // For a check that cannot return in the normal way. The callback must have delivered the
        // outcome by the time it returns, as nothing after it runs; the one for a debugger ends
        // the process itself, with its own exit code.
        end_(outcome);
        endProcessNow(0);  // the outcome is written: the runner reads it, whatever the exit code
    }
    [[nodiscard]] const std::string& lastStep() const { return lastStep_; }

private:
    const ChildArguments& arguments_;
    std::function<void(const std::string&)> report_;
    Ending end_;
    Inputs inputs_;
    std::unique_ptr<LibraryHost> host_;  // never destroyed: the process ends with it
    std::string unavailable_;
    std::string lastStep_;
};

Outcome checkError(const std::exception& e, const std::string& step) {
    Outcome out;
    out.status = Status::Failed;
    out.detail = "stopped during: " + step;
    out.expected = "every call returns, or raises one of the host's errors where its contract has one";
    out.got = std::string("the check's own error: ") + e.what();
    return out;
}

// The check's body; an Unavailable library makes it skipped.
Outcome runBody(const Check& check, ChildRun& run) {
    // Missing prerequisites are a skip, not a failure, so Unavailable has its own handler ahead of
    // the general one. Exceptions of other types are not caught here.
    try {
        return check.run(run);
    } catch (const Unavailable& reason) {
        return skipped(reason.reason);
    } catch (const std::exception& e) {
        return checkError(e, run.lastStep());
    }
}

}  // namespace

void runCheckProcess(const ChildArguments& arguments) {
    endWithParent();
    // Opened before the check is looked up, so that even an unknown name leaves an outcome to
    // read. It has to live until the process ends, since watchFaults keeps its address.
    const LineFile file(arguments.result);
    const Check* check = findCheck(arguments.check);
    if (check == nullptr) {
        writeOutcome(file, skipped("no check is named " + arguments.check));
        endProcessNow(2);
    }
    ChildRun run(
        arguments, [&file](const std::string& what) { writeStep(file, what); },
        [&file](const Outcome& outcome) { writeOutcome(file, outcome); });
    watchConventions();
    // Set before the body runs, so that threads the check starts are covered from their first
    // call.
    watchFaults(file);
    Outcome outcome;
    // After a fault `outcome` was never assigned, so it is not written: the result file then holds
    // the steps and the fault's site, and the exit code carries the fault.
    const std::optional<hostsim::Caught> fault = hostsim::catchFault([&] { outcome = runBody(*check, run); });
    if (fault) {
        // The process ends with the fault's code; the runner says what stopped the check.
        writeFaultSite(file, {.instruction = fault->instruction, .accessed = fault->accessed, .write = fault->write});
        endProcessNow(static_cast<int>(fault->code));
    }
    // Exit code 0 says that an outcome was written, not that the check passed.
    writeOutcome(file, outcome);
    endProcessNow(0);
}

Outcome runCheckInProcess(const ChildArguments& arguments) {
    const Check* check = findCheck(arguments.check);
    if (check == nullptr) throw UsageError("no check is named " + arguments.check + " (refhost validate --list)");
    ChildRun run(
        arguments, [](const std::string& what) { printError("step: " + what); },
        [](const Outcome& outcome) {
            printError(std::string(statusWord(outcome.status)) + ": " + outcome.detail + "; expected " +
                       outcome.expected + "; got " + outcome.got);
            // No runner reads a result here, so the exit code has to carry the verdict.
            endProcessNow(outcome.status == Status::Failed ? kExitChecksFailed : 0);
        });
    const auto began = std::chrono::steady_clock::now();
    Outcome outcome = runBody(*check, run);
    // The body fills in neither the check nor the time it took; the report needs both, the name
    // being read through this pointer.
    outcome.check = check;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return outcome;
}

}  // namespace refhost::validate
