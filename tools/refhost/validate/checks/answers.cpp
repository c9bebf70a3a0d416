// What the exports answer in the form the host reads them: a 16-bit argument read from
// the low half of its slot and a one-byte Boolean from the low byte, whatever the rest of
// the slot holds, and every Boolean result the byte 0 or 1. Both take the calls of the
// frame's sweep, which knows every export's slots.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "hostsim/faults.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/call_sweep.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;

constexpr std::byte kHostByte{0xEE};

// An argument that the host passes narrower than its slot, and the two values it is tried
// with.
struct Narrow {
    const char* exportName;
    int argument;  // counted from 1
    const char* name;
    int bits;  // 16, or 8 for a one-byte Boolean
    std::array<std::uint16_t, 2> values;
};

// French and Italian: languages whose texts differ from English in most libraries.
constexpr std::array<std::uint16_t, 2> kLanguages = {12, 16};
// Of the sweep's array of one record: the record, and the index past it (an error).
constexpr std::array<std::uint16_t, 2> kIndexes = {0, 1};
constexpr std::array<std::uint16_t, 2> kBooleans = {0, 1};
constexpr std::array<std::uint16_t, 2> kAnyValue = {0, 0x1234};

const Narrow kNarrow[] = {
    {"PElectro", 3, "the language", 16, kLanguages},
    {"GetCompo", 3, "the language", 16, kLanguages},
    {"PrintCompo", 5, "the language", 16, kLanguages},
    {"GetValCompo", 4, "the language", 16, kLanguages},
    {"CtlValCompo", 4, "the language", 16, kLanguages},
    {"MakeCompo", 2, "the component index", 16, kIndexes},
    {"MakeCompo", 7, "the language", 16, kLanguages},
    {"ChangeCompo", 2, "the component index", 16, kIndexes},
    {"ChangeCompo", 3, "the 16-bit value it ignores", 16, kAnyValue},
    {"ChangeCompo", 7, "the language", 16, kLanguages},
    {"NumChgCompo", 2, "the component index", 16, kIndexes},
    {"NumChgCompo", 3, "the 16-bit value it passes on", 16, kAnyValue},
    {"DonneCompo", 3, "the Boolean asking for the points", 8, kBooleans},
    {"InitParCompo", 2, "the component index", 16, kIndexes},
    {"InitParCompo", 9, "the language", 16, kLanguages},
    {"InitParCompo", 11, "the Boolean to use the given vector", 8, kBooleans},
};

// The bits above the value, shifted above it: 0xA5A5, 0xFFFF and 0x0001 over a 16-bit value.
constexpr std::uint32_t kUpperBits[] = {0xA5A5A5A5, 0xFFFFFFFF, 0x00000001};

std::string hex(Slot slot) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(slot));
    return text;
}

// The sweep's calls on every item, whatever the strictness: a library may break the rule
// for one item only.
Inputs everyItem(const Inputs& inputs) {
    Inputs all = inputs;
    all.everyItemInTheSweep = true;
    return all;
}

// Everything a call's answer is: what it raised or returned, the host memory after it,
// its reports, and the controls of every item after it (TypeCompoVisual, which takes the
// language the call left behind).
struct Answer {
    std::optional<std::uint32_t> raised;
    SweepResult result;
    std::vector<std::pair<const char*, std::vector<std::byte>>> memory;
    std::vector<std::u16string> reports;
    std::vector<std::vector<std::byte>> controls;
    bool dressed = false;  // the call passed the dressing
};

std::vector<std::vector<std::byte>> controls(LibraryHost& host) {
    std::vector<std::vector<std::byte>> out;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        hostsim::RecordByValue record{};
        hostsim::write<std::uint16_t>(record.bytes, hostsim::record::kKind, static_cast<std::uint16_t>(kind));
        hostsim::record::setParamTexts(record.bytes, host.defaultList(kind));
        hostsim::GuardedBlock descriptor(hostsim::descriptor::kSize);
        descriptor.fill(kHostByte);
        std::int32_t type = 0;
        const auto raised =
            hostsim::catchRaised([&] { type = host.api().TypeCompoVisual(record, descriptor.address(), 0); });
        out.push_back(descriptor.snapshot());
        out.back().push_back(static_cast<std::byte>(raised ? 0xFF : type));
    }
    return out;
}

// `call` with `dressing`, on the sweep's memory filled with the host's byte, after an
// attach in language 9.
Answer answer(LibraryHost& host, const Sweep& sweep, const SweepCall& call, std::optional<Dressing> dressing,
              bool withControls) {
    host.attach();
    sweep.fill(kHostByte);
    host.window().clear();
    sweep.dress(dressing);
    Answer out;
    out.raised = hostsim::catchRaised([&] { out.result = call.call(); });
    out.dressed = sweep.dressed();
    sweep.dress(std::nullopt);
    if (!withControls) return out;
    out.memory = sweep.memory();
    out.reports = host.window().reports();
    out.controls = controls(host);
    return out;
}

// How `dirty` differs from `clean`, the first thing that does; empty when nothing does.
std::string difference(const Answer& clean, const Answer& dirty) {
    const auto raised = [](const Answer& a) { return a.raised ? "raised " + errorText(*a.raised) : "raised nothing"; };
    if (clean.raised != dirty.raised) return raised(dirty) + ", where the clean call " + raised(clean);
    if (clean.result != dirty.result) {
        return "the result " + std::to_string(dirty.result.value_or(0)) + ", where the clean call's is " +
               std::to_string(clean.result.value_or(0));
    }
    for (std::size_t b = 0; b < clean.memory.size(); ++b) {
        const auto& [name, bytes] = clean.memory[b];
        const std::vector<std::byte>& other = dirty.memory[b].second;
        const auto at = std::mismatch(bytes.begin(), bytes.end(), other.begin());
        if (at.first != bytes.end()) {
            return std::string(name) + " written otherwise, from byte " + std::to_string(at.first - bytes.begin());
        }
    }
    if (clean.reports != dirty.reports) {
        return std::to_string(dirty.reports.size()) + " reports, where the clean call sent " +
               std::to_string(clean.reports.size());
    }
    for (std::size_t kind = 0; kind < clean.controls.size(); ++kind) {
        if (clean.controls[kind] != dirty.controls[kind]) {
            return "item " + std::to_string(kind) + "'s position control described otherwise after it";
        }
    }
    return {};
}

void sweepOneArgument(CheckRun& run, const Sweep& sweep, const Narrow& row, Verdict& verdict) {
    LibraryHost& host = run.host();
    bool passed = false;
    for (const SweepCall& call : sweep.calls()) {
        if (std::string_view(call.name) != row.exportName) continue;
        for (const std::uint16_t low : row.values) {
            const std::string with = call.what + ", " + row.name + " ";
            run.step(with + hex(low));
            const Answer clean = answer(host, sweep, call, Dressing{row.argument, low}, true);
            passed = passed || clean.dressed;
            for (const std::uint32_t upper : kUpperBits) {
                const Slot slot = low | static_cast<std::uint32_t>(upper << row.bits);
                run.step(with + hex(slot));
                const std::string differs =
                    difference(clean, answer(host, sweep, call, Dressing{row.argument, slot}, true));
                verdict.expect(
                    differs.empty(), with + hex(slot),
                    "the answers to " + hex(low) + ": only the low " + std::to_string(row.bits) + " bits read",
                    differs);
            }
        }
    }
    verdict.expect(passed, std::string(row.exportName) + ", argument " + std::to_string(row.argument),
                   "the sweep passes the argument it tries", "a sweep that never passes it");
}

Outcome narrowArgumentsReadLow(CheckRun& run) {
    const Sweep sweep(run.host(), everyItem(run.inputs()));
    Verdict verdict;
    for (const Narrow& row : kNarrow) sweepOneArgument(run, sweep, row, verdict);
    return verdict.outcome();
}

// Each Boolean result of the sweep's calls, also with each value of their narrow arguments
// (an index past the array, the host's own null vector): the one rule of the form of a
// Boolean result. What a result means is the checks' of each export.
Outcome booleansAre0Or1(CheckRun& run) {
    LibraryHost& host = run.host();
    const Sweep sweep(host, everyItem(run.inputs()));
    Verdict verdict;
    for (const SweepCall& call : sweep.calls()) {
        if (!call.boolean) continue;
        std::vector<std::pair<std::string, std::optional<Dressing>>> inputs = {{call.what, std::nullopt}};
        for (const Narrow& row : kNarrow) {
            if (std::string_view(call.name) != row.exportName) continue;
            for (const std::uint16_t low : row.values) {
                inputs.emplace_back(call.what + ", " + row.name + " " + std::to_string(low),
                                    Dressing{row.argument, low});
            }
        }
        for (const auto& [what, dressing] : inputs) {
            run.step(what);
            const Answer a = answer(host, sweep, call, dressing, false);
            if (a.raised) continue;  // no result to read
            const std::uint32_t byte = a.result.value_or(0);
            verdict.expect(byte <= 1, what, "a Boolean result: the byte 0 or 1", "the byte " + std::to_string(byte));
        }
    }
    return verdict.outcome();
}

const Check kChecks[] = {
    {"frame.narrow-arguments-read-low",
     "every answer the same with the upper bits set of a 16-bit argument or a one-byte Boolean", 1,
     narrowArgumentsReadLow},
    {"frame.booleans-are-0-or-1", "CalCompo, NumChgCompo, ChangeCompo, MakeCompo and InitParCompo answer 0 or 1", 1,
     booleansAre0Or1},
};

}  // namespace

std::span<const Check> frameAnswerChecks() { return kChecks; }

}  // namespace refhost::validate
