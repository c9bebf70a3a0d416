// The frame every library of this host has: its eighteen exports, each removing exactly
// its stack slots and leaving the caller's registers and floating point as they were.
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

#include "hostsim/exports.h"
#include "hostsim/host_floating_point.h"
#include "refhost/host/library_host.h"
#include "refhost/validate/checks/call_sweep.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/convention.h"
#include "refhost/validate/checks/floating_point.h"

namespace refhost::validate {
namespace {

using namespace hostsim::convention;

// The bits that the floating-point check judges. Slots and registers have masks of their own
// below, so a library that breaks one rule fails the check named for that rule.
constexpr std::uint32_t kFloatingPoint = kControlWord | kMxcsr | kPendingException | kRegisterStack;

// Loads the library through a hostsim::Plugin of its own and not through run.host(), so that a
// load that fails becomes a failed expectation showing library.error().
Outcome exportsPresent(CheckRun& run) {
    const std::string& path = run.libraryPath();
    run.step("loading " + path + " and finding its exports");
    const auto [folder, file] = folderAndFile(path);
    const hostsim::Plugin library(folder, file);
    Verdict verdict;
    verdict.expect(library.loaded(), "loading " + path, "the library loads and has all 18 exports", library.error());
    return verdict.outcome();
}

// The calls of the sweep under the usual floating-point setting and, with `pascalToo`,
// under each control word a Pascal host loads; a case per call and setting.
Outcome sweep(CheckRun& run, std::uint32_t mask, bool pascalToo, const char* rule) {
    LibraryHost& host = run.host();
    const Sweep calls(host, run.inputs());
    // nullopt stands for the setting the thread already has, so there is a pass without a Pascal
    // control word whatever pascalToo says.
    std::vector<std::optional<std::uint16_t>> settings = {std::nullopt};
    if (pascalToo)
        settings.insert(settings.end(), std::begin(hostsim::kPascalControlWords),
                        std::end(hostsim::kPascalControlWords));
    // Taken before the passes change what the watch puts back, and handed to it again after the
    // last one.
    const FloatingPoint usual = readFloatingPoint();
    Verdict verdict;
    for (const std::optional<std::uint16_t>& control : settings) {
        // Declared outside the if so that it lives until the end of the pass and the calls of the
        // sweep run under this control word.
        std::optional<hostsim::HostControlWord> pascal;
        if (control) pascal.emplace(*control);
        char under[64] = "";
        if (control) std::snprintf(under, sizeof(under), ", under a Pascal host's control word 0x%04X", *control);
        // This has to follow the emplace above: the watch then puts back this pass's setting after
        // an export that changed it, and the next export starts from it. Calls noted earlier are
        // dropped, or they could be counted against the first call here.
        expectFloatingPoint(readFloatingPoint());
        (void)takeBrokenCalls();
        for (const SweepCall& call : calls.calls()) {
            run.step(call.what + under);
            const FloatingPoint before = readFloatingPoint();
            call.call();
            // Only problems within the mask count, judged against the setting read just before the
            // call.
            const auto [problems, shown] = brokenConvention(mask, call.what, before);
            verdict.expect(problems == 0, call.what + under, rule, shown);
        }
    }
    expectFloatingPoint(usual);
    return verdict.outcome();
}

Outcome floatingPointKept(CheckRun& run) {
    return sweep(run, kFloatingPoint, true,
                 "the x87 control word, an empty x87 stack, no unmasked exception pending, the MXCSR controls");
}

constexpr std::uint32_t kSlots = kStackPointer | kStackMark;
constexpr std::uint32_t kRegisters = kEbx | kEsi | kEdi | kEbp;

// Gives the reason and makes no call where the convention is not watched, since a sweep could not
// judge the stack there.
Outcome slotsRemoved(CheckRun& run) {
    if (const char* why = conventionUnwatched()) return skipped(why);
    return sweep(run, kSlots, false, "each export removes exactly its stack slots");
}

Outcome registersKept(CheckRun& run) {
    if (const char* why = conventionUnwatched()) return skipped(why);
    return sweep(run, kRegisters, false, "ebx, esi, edi and ebp as the caller had them");
}

const Check kChecks[] = {
    {"frame.exports-present", "the library loads and has all 18 exports, found by name", 1, exportsPresent},
    {"frame.exports-remove-their-slots", "every export removes exactly its stack slots (Windows)", 1, slotsRemoved},
    {"frame.registers-kept", "ebx, esi, edi and ebp are the caller's after every export (Windows)", 1, registersKept},
    {"frame.floating-point-kept",
     "the x87 and SSE state unchanged by every export, also under a Pascal host's control words", 1, floatingPointKept},
};

}  // namespace

std::span<const Check> frameChecks() { return kChecks; }

}  // namespace refhost::validate
