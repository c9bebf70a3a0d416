#include "refhost/validate/child.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "hostsim/faults.h"
#include "refhost/host/session.h"
#include "refhost/validate/check.h"
#include "refhost/validate/fault_names.h"
#include "refhost/validate/floating_point.h"
#include "refhost/validate/library_host.h"
#include "refhost/validate/result_lines.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace refhost::validate {
namespace {

class ChildRun : public CheckRun {
public:
    ChildRun(const ChildArguments& arguments, const LineFile& file)
        : arguments_(arguments), file_(file), inputs_(inputsFor(arguments.strictness)) {}

    LibraryHost& host() override {
        if (!unavailable_.empty()) throw Unavailable{unavailable_};
        if (host_ == nullptr) {
            step("loading " + arguments_.library + " and " + arguments_.valueText + ", attaching");
            try {
                host_ = std::make_unique<LibraryHost>(arguments_.library, arguments_.valueText);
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
        lastStep_ = what;
        writeStep(file_, what);
    }
    [[nodiscard]] const std::string& lastStep() const { return lastStep_; }

private:
    const ChildArguments& arguments_;
    const LineFile& file_;
    Inputs inputs_;
    std::unique_ptr<LibraryHost> host_;  // never destroyed: the process ends with it
    std::string unavailable_;
    std::string lastStep_;
};

Outcome stoppedBy(std::uint32_t code, const std::string& step) {
    Outcome out;
    out.status = Status::Failed;
    out.detail = "stopped during: " + step;
    out.expected = "every call returns, or raises one of the host's errors where its contract has one";
    out.got = faultText(code);
    return out;
}

const LineFile* resultFile = nullptr;
const ChildRun* running = nullptr;

#ifdef _WIN32
// A fault on another thread of the check (its threads, the host window's): the check
// ends with it.
LONG WINAPI faultOnAnyThread(EXCEPTION_POINTERS* fault) {
    const std::uint32_t code = fault->ExceptionRecord->ExceptionCode;
    writeFault(*resultFile, code);
    writeOutcome(*resultFile, stoppedBy(code, running->lastStep()));
    endProcessNow(static_cast<int>(code));
}
#endif

}  // namespace

void runCheckProcess(const ChildArguments& arguments) {
    const LineFile file(arguments.result);
    const Check* check = findCheck(arguments.check);
    if (check == nullptr) {
        writeOutcome(file, skipped("no check is named " + arguments.check));
        endProcessNow(2);
    }
    ChildRun run(arguments, file);
    resultFile = &file;
    running = &run;
    watchConventions();
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(faultOnAnyThread);
#endif
    Outcome outcome;
    const std::optional<std::uint32_t> fault = host::catchRaised([&] {
        try {
            outcome = check->run(run);
        } catch (const Unavailable& reason) {
            outcome = skipped(reason.reason);
        } catch (const std::exception& e) {
            outcome = stoppedBy(0, run.lastStep());
            outcome.got = std::string("the check's own error: ") + e.what();
        }
    });
    if (fault) {
        writeFault(file, *fault);
        outcome = stoppedBy(*fault, run.lastStep());
    }
    writeOutcome(file, outcome);
    endProcessNow(0);
}

}  // namespace refhost::validate
