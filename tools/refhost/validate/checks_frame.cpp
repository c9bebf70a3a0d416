// The frame every library of this host has: its eighteen exports, each removing exactly
// its stack slots and leaving the caller's registers and floating point as they were.
#include "call_sweep.h"
#include "check.h"
#include "exports.h"
#include "floating_point.h"
#include "host_floating_point.h"
#include "library_host.h"

namespace refhost::validate {
namespace {

using namespace host::convention;

// Checks what a call into the library leaves behind in its caller: stack, registers and
// floating-point state. One check loads the library itself and looks only at whether that worked.
// The other three share sweep(), which makes the prepared calls one by one and asks
// brokenConvention() about the bits of a mask, so each check reports only its own kind of problem.
// The stack and register checks are skipped, with the reason, where conventionUnwatched() gives
// one.
constexpr std::uint32_t kFloatingPoint = kControlWord | kMxcsr | kPendingException | kRegisterStack;

Outcome exportsPresent(CheckRun& run) {
    const std::string& path = run.libraryPath();
    run.step("loading " + path + " and finding its exports");
    const auto [folder, file] = folderAndFile(path);
    // Loaded here from the path instead of through run.host(), so a failed load becomes a verdict
    // with the library's error text.
    const host::Plugin library(folder, file);
    Verdict verdict;
    verdict.expect(library.loaded(), "loading " + path, "the library loads and has all 18 exports", library.error());
    return verdict.outcome();
}

struct Setting {
    const char* name;
    FloatingPoint floatingPoint;
};

// The calls of the sweep under each setting; a case per call and setting, failing with
// the problems in `mask` that the call made.
Outcome sweep(CheckRun& run, std::uint32_t mask, const std::vector<Setting>& settings, const char* rule) {
    LibraryHost& host = run.host();
    const Sweep calls(host, run.inputs());
    const FloatingPoint usual = readFloatingPoint();
    Verdict verdict;
    for (const Setting& setting : settings) {
        setFloatingPoint(setting.floatingPoint.control, setting.floatingPoint.mxcsr);
        expectFloatingPoint(setting.floatingPoint);
        (void)takeBrokenCalls();
        for (const SweepCall& call : calls.calls()) {
            run.step(call.what + setting.name);
            const FloatingPoint before = readFloatingPoint();
            call.call();
            std::uint32_t problems = 0;
            std::string by;
#ifdef _WIN32
            for (const BrokenCall& broken : takeBrokenCalls()) {
                problems |= broken.problems & mask;
                if ((broken.problems & mask) != 0) by = broken.exportName;
            }
#else
            problems = floatingPointProblems(before, readFloatingPoint()) & mask;
            by = call.what.substr(0, call.what.find(','));
            setFloatingPoint(before.control, before.mxcsr);
#endif
            (void)before;
            verdict.expect(problems == 0, call.what + setting.name, rule, problemNames(problems) + " changed by " + by);
        }
    }
    setFloatingPoint(usual.control, usual.mxcsr);
    expectFloatingPoint(usual);
    return verdict.outcome();
}

std::vector<Setting> usualSetting() { return {{"", readFloatingPoint()}}; }

#ifdef _WIN32
constexpr std::uint32_t kSlots = kStackPointer | kStackMark;
constexpr std::uint32_t kRegisters = kEbx | kEsi | kEdi | kEbp;

Outcome slotsRemoved(CheckRun& run) {
    return sweep(run, kSlots, usualSetting(), "each export removes exactly its stack slots");
}

Outcome registersKept(CheckRun& run) {
    return sweep(run, kRegisters, usualSetting(), "ebx, esi, edi and ebp as the caller had them");
}

Outcome floatingPointKept(CheckRun& run) {
    FloatingPoint pascal = readFloatingPoint();
    pascal.control = host::kPascalControlWord;
    pascal.mxcsr = host::kPascalMxcsr;
    return sweep(run, kFloatingPoint, {{"", readFloatingPoint()}, {", under a Pascal host's control word", pascal}},
                 "the x87 control word, an empty x87 stack, no unmasked exception pending, the MXCSR controls");
}
#else
constexpr const char* kWindowsOnly =
    "the calling convention is the callee's only in the 32-bit Windows build; natively the compiler keeps it";
Outcome slotsRemoved(CheckRun&) { return skipped(kWindowsOnly); }
Outcome registersKept(CheckRun&) { return skipped(kWindowsOnly); }

Outcome floatingPointKept(CheckRun& run) {
    Outcome out = sweep(run, kFloatingPoint, usualSetting(),
                        "the x87 control word, an empty x87 stack, no unmasked exception pending, the MXCSR controls");
    if (out.status == Status::Passed)
        out.detail = "natively under the usual setting only; the Pascal host's is Windows'";
    return out;
}
#endif

const Check kChecks[] = {
    {"frame.exports-present", "the library loads and has all 18 exports, found by name", 1, exportsPresent},
    {"frame.exports-remove-their-slots", "every export removes exactly its stack slots (Windows)", 1, slotsRemoved},
    {"frame.registers-kept", "ebx, esi, edi and ebp are the caller's after every export (Windows)", 1, registersKept},
    {"frame.floating-point-kept",
     "the x87 and SSE state unchanged by every export, also under a Pascal host's control word", 1, floatingPointKept},
};

}  // namespace

std::span<const Check> frameChecks() { return kChecks; }

}  // namespace refhost::validate
