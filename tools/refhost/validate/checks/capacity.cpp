// Texts written into host buffers never pass their capacity: each is asked again into a
// buffer of 0, 1 and one unit short of its length (and more capacities at a higher
// strictness), every buffer exactly that large against a guard page.
#include <algorithm>
#include <functional>

#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;

constexpr std::uint32_t kAccessViolation = 0xC0000005;

// One text export with its other inputs: it writes into the buffer at `buffer`, whose
// capacity is `capacity`, what it writes (for the value check, also reads) there.
struct TextCall {
    std::string what;
    std::function<void(Slot buffer, std::int32_t capacity)> call;
    std::u16string input;  // what the buffer holds before the call (the value list)
};

// The items, from the catalogue when it parses; else from the schemas, as many kinds as
// GetValCompo writes one for: the capacities are this check's rule, whatever else broke.
std::uint32_t itemCount(CheckRun& run, LibraryHost& host) {
    try {
        return host.items();
    } catch (const Unavailable&) {
        constexpr std::uint32_t kMostItems = 64;
        std::uint32_t kind = 0;
        for (; kind < kMostItems; ++kind) {
            run.step("GetValCompo, item " + std::to_string(kind) + ", to count the items without a catalogue");
            const hostsim::TextBuffer buffer(5000);
            host.api().GetValCompo(buffer.address(), 5000, kind, 9);
            if (buffer.unit(0) == hostsim::TextBuffer::kMarker || buffer.text().empty()) break;
        }
        return kind;
    }
}

std::optional<std::u16string> defaultsOf(LibraryHost& host, std::uint32_t kind) {
    try {
        return host.defaultList(kind);
    } catch (const Unavailable&) {
        return std::nullopt;  // a schema that does not parse has no defaults to check
    }
}

std::vector<TextCall> textCalls(CheckRun& run, LibraryHost& host, const Inputs& inputs) {
    const hostsim::Exports& api = host.api();
    std::vector<TextCall> calls;
    const std::vector<std::uint16_t> languages =
        inputs.everyCapacity ? inputs.languages : std::vector<std::uint16_t>{9};
    for (const std::uint16_t language : languages) {
        calls.push_back({"GetCompo, language " + std::to_string(language),
                         [&api, language](Slot b, std::int32_t c) { api.GetCompo(b, c, language, 0); },
                         {}});
    }
    const std::uint32_t items = itemCount(run, host);
    for (std::uint32_t kind = 0; kind < items; ++kind) {
        calls.push_back({"GetValCompo, item " + std::to_string(kind),
                         [&api, kind](Slot b, std::int32_t c) { api.GetValCompo(b, c, kind, 9); },
                         {}});
        const std::optional<std::u16string> defaults = defaultsOf(host, kind);
        if (!defaults) continue;
        calls.push_back({"CtlValCompo on the defaults of item " + std::to_string(kind),
                         [&api, kind](Slot b, std::int32_t c) { api.CtlValCompo(b, c, kind, 9, 0, 0, 0); }, *defaults});
    }
    for (std::uint32_t line = 0; line <= items + 1; ++line) {
        calls.push_back({"PrintCompo, line " + std::to_string(line),
                         [&api, line](Slot b, std::int32_t c) {
                             std::byte numbers[21];
                             api.PrintCompo(0, b, c, line, 9, 0, reinterpret_cast<Slot>(numbers),
                                            reinterpret_cast<Slot>(numbers + 10), reinterpret_cast<Slot>(numbers + 20),
                                            0);
                         },
                         {}});
    }
    return calls;
}

std::vector<std::int32_t> capacitiesFor(std::int32_t length, const Inputs& inputs) {
    std::vector<std::int32_t> capacities;
    for (std::int32_t c = 0; c <= length + 1; ++c) {
        const bool chosen = c <= 1 || c == length || (inputs.strictness >= 4 && (c == 2 || c >= length - 1));
        if (chosen || inputs.everyCapacity) capacities.push_back(c);
    }
    return capacities;
}

// What one capacity leaves: nothing at all for 0 (the call may raise), else the first
// capacity - 1 units of the whole text and a NUL. The value check reads only `capacity`
// units of its list, so a cut list may raise the list-index error and leave the buffer.
void expectCut(Verdict& verdict, const TextCall& t, const std::u16string& whole, std::int32_t capacity) {
    const std::string what = t.what + ", capacity " + std::to_string(capacity);
    const hostsim::TextBuffer buffer(static_cast<std::size_t>(capacity), t.input);
    const std::vector<std::byte> before = buffer.snapshot();
    const bool readsItsInput = !t.input.empty();
    std::optional<std::uint32_t> raised;
    const WatchedBuffer watched(reinterpret_cast<std::uintptr_t>(buffer.units() + capacity), capacity);
    if (capacity == 0 || (readsItsInput && capacity < static_cast<std::int32_t>(t.input.size()))) {
        const std::optional<hostsim::Caught> caught = hostsim::catchFault([&] { t.call(buffer.address(), capacity); });
        if (caught && caught->code == kAccessViolation) {
            const std::string past = pastWatchedEnd(caught->accessed, caught->write);
            verdict.expect(false, what, "nothing written past the buffer",
                           past.empty() ? errorText(caught->code) : past);
            return;
        }
        if (caught) raised = caught->code;
    } else {
        t.call(buffer.address(), capacity);
    }
    if (capacity == 0 || raised) {
        verdict.expect(buffer.snapshot() == before, what, "nothing written", shown(buffer.text()));
        return;
    }
    if (readsItsInput && capacity < static_cast<std::int32_t>(t.input.size())) {
        const bool ended = std::find(buffer.units(), buffer.units() + capacity, u'\0') != buffer.units() + capacity;
        verdict.expect(ended || buffer.snapshot() == before, what, "the buffer as it was, or a text that ends in it",
                       "no NUL in " + std::to_string(capacity) + " units");
        return;
    }
    const std::size_t kept = std::min(whole.size(), static_cast<std::size_t>(capacity - 1));
    const bool cut = std::equal(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept), buffer.units()) &&
                     buffer.unit(kept) == u'\0';
    verdict.expect(cut, what, "the first " + std::to_string(kept) + " units and a NUL", shown(buffer.text()));
}

Outcome capacityNeverOverrun(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    for (const TextCall& t : textCalls(run, host, run.inputs())) {
        run.step(t.what + ", capacity 5000");
        const hostsim::TextBuffer large(5000, t.input);
        t.call(large.address(), 5000);
        const std::u16string whole = large.text();
        for (const std::int32_t capacity : capacitiesFor(static_cast<std::int32_t>(whole.size()), run.inputs())) {
            run.step(t.what + ", capacity " + std::to_string(capacity) + ", into a buffer of exactly that size");
            expectCut(verdict, t, whole, capacity);
        }
    }
    return verdict.outcome();
}

const Check kChecks[] = {
    {"text.capacity-never-overrun",
     "every text cut at capacity - 1 units and a NUL: capacities 0, 1, one short, into guarded buffers", 1,
     capacityNeverOverrun},
};

}  // namespace

std::span<const Check> capacityChecks() { return kChecks; }

}  // namespace refhost::validate
