// The errors every library of this host raises where its contract has one: the right
// code, non-continuable, nothing written, and the lock free afterwards, also after a
// report; and the host's own exceptions, which pass through a library unchanged.
#include <climits>
#include <functional>

#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;
namespace rec = hostsim::record;
namespace el = hostsim::element;

// One input that the contract answers with an error (or, for a report, with messages to
// the host window): what it raised, and the host memory before and after.
struct Provoked {
    std::optional<hostsim::Caught> raised;
    bool unchanged = true;
};

struct ErrorCase {
    std::string what;
    std::vector<std::uint32_t> codes;  // the errors the contract allows; none: a report
    std::function<Provoked()> provoke;
};

// Runs `call` and tells whether the snapshots `take` gives are the same after it.
template <class Take>
Provoked watching(Take take, const std::function<void()>& call) {
    const auto before = take();
    Provoked out;
    out.raised = hostsim::catchFault(call);
    out.unchanged = take() == before;
    return out;
}

ErrorCase textCase(LibraryHost& host, std::string what, std::vector<std::uint32_t> codes,
                   std::function<void(const hostsim::Exports&, Slot)> call) {
    return {std::move(what), std::move(codes), [&host, call] {
                hostsim::TextBuffer buffer(8);
                buffer.markAll();
                return watching([&] { return buffer.snapshot(); }, [&] { call(host.api(), buffer.address()); });
            }};
}

ErrorCase listingCase(LibraryHost& host, std::string what, std::uint32_t code, std::int32_t line,
                      std::int32_t capacity) {
    return {std::move(what), {code}, [&host, line, capacity] {
                hostsim::TextBuffer buffer(8);
                buffer.markAll();
                hostsim::GuardedBlock numbers(21);
                numbers.fill(std::byte{0xEE});
                std::byte* n = numbers.data();
                return watching([&] { return std::make_pair(buffer.snapshot(), numbers.snapshot()); },
                                [&] {
                                    host.api().PrintCompo(0, buffer.address(), static_cast<Slot>(capacity),
                                                          static_cast<Slot>(line), 9, 0, reinterpret_cast<Slot>(n),
                                                          reinterpret_cast<Slot>(n + 10),
                                                          reinterpret_cast<Slot>(n + 20), 0);
                                });
            }};
}

// MakeCompo or ChangeCompo on index `index` of an array of one record (null: none).
ErrorCase placingCase(LibraryHost& host, std::string what, bool change, std::uint32_t index, bool null) {
    return {std::move(what), {hostsim::kRangeError}, [&host, change, index, null] {
                hostsim::HostArray components(rec::kSize, 1);
                if (null) components.setVariable(nullptr);
                return watching([&] { return components.snapshot(); },
                                [&] {
                                    const Slot array = components.reference();
                                    if (change) {
                                        (void)host.api().ChangeCompo(0, index, 0, array, 0, 0, 9);
                                    } else {
                                        (void)host.api().MakeCompo(0, index, array, 0, 0, 0, 9);
                                    }
                                });
            }};
}

// InitParCompo of component `index` from slot `slot` of an element array of four entries;
// with `given`, on the host's own (null) vector.
ErrorCase expansionCase(LibraryHost& host, std::string what, std::vector<std::uint32_t> codes, std::uint16_t index,
                        std::uint16_t slot, bool given) {
    return {std::move(what), std::move(codes), [&host, index, slot, given] {
                const hostsim::HostArray components(rec::kSize, 1);
                rec::setParamTexts(components.entry(0), host.defaultList(0));
                const hostsim::HostArray elements(el::kSize, 4);
                hostsim::GuardedBlock slotWord(2);
                hostsim::GuardedBlock counter(2);
                hostsim::write<std::uint16_t>(slotWord.data(), 0, slot);
                hostsim::write<std::uint16_t>(counter.data(), 0, 7);
                return watching(
                    [&] { return std::make_tuple(elements.snapshot(), slotWord.snapshot(), counter.snapshot()); },
                    [&] {
                        (void)host.api().InitParCompo(0, index, slotWord.address(), components.reference(),
                                                      elements.reference(), 0, counter.address(), 0, 9, 0,
                                                      given ? 1 : 0);
                    });
            }};
}

std::vector<ErrorCase> errorCases(LibraryHost& host, const Inputs& inputs) {
    const std::uint32_t range = hostsim::kRangeError;
    std::vector<ErrorCase> cases;
    const auto capacities =
        inputs.strictness >= 4 ? std::vector<std::int32_t>{0, -1, INT_MIN} : std::vector{0, INT_MIN};
    for (const std::int32_t c : capacities) {
        const std::vector<std::uint32_t> codes =
            c == INT_MIN ? std::vector{range, hostsim::kOverflowError} : std::vector{range};
        cases.push_back(
            textCase(host, "GetCompo, capacity " + std::to_string(c), codes,
                     [c](const hostsim::Exports& api, Slot b) { api.GetCompo(b, static_cast<Slot>(c), 9, 0); }));
    }
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = ", item " + std::to_string(kind);
        cases.push_back(textCase(host, "GetValCompo, capacity 0" + item, {range},
                                 [kind](const hostsim::Exports& api, Slot b) { api.GetValCompo(b, 0, kind, 9); }));
        std::vector<std::u16string> values = host.defaults(kind);
        if (values.size() < 2) continue;
        values.pop_back();
        const std::u16string shorter = joinValues(values);
        cases.push_back({"CtlValCompo, one value short" + item, {hostsim::kListIndexError}, [&host, kind, shorter] {
                             const hostsim::TextBuffer buffer(5000, shorter);
                             return watching([&] { return buffer.snapshot(); },
                                             [&] { host.api().CtlValCompo(buffer.address(), 5000, kind, 9, 0, 0, 0); });
                         }});
    }
    cases.push_back(listingCase(host, "PrintCompo, line -1", hostsim::kListIndexError, -1, 8));
    cases.push_back(listingCase(host, "PrintCompo, line 0, capacity 0", range, 0, 0));
    cases.push_back(placingCase(host, "MakeCompo, index 1 of one record", false, 1, false));
    cases.push_back(placingCase(host, "MakeCompo, no array", false, 0, true));
    cases.push_back(placingCase(host, "ChangeCompo, index 1 of one record", true, 1, false));
    cases.push_back(expansionCase(host, "InitParCompo, slot 4 of four entries", {range}, 0, 4, false));
    cases.push_back(expansionCase(host, "InitParCompo, component 1 of one", {range}, 1, 0, false));
    cases.push_back({"ImagCompo, entry 2147483647", {hostsim::kOverflowError}, [&host] {
                         hostsim::GuardedBlock handle(sizeof(std::uintptr_t));
                         handle.fill(std::byte{0xEE});
                         return watching([&] { return handle.snapshot(); },
                                         [&] { host.api().ImagCompo(INT_MAX, handle.address(), 0); });
                     }});
    return cases;
}

std::string codesShown(const std::vector<std::uint32_t>& codes) {
    std::string out;
    for (const std::uint32_t code : codes) out += (out.empty() ? "" : " or ") + errorText(code);
    return out;
}

Outcome raisedAsDocumented(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    bool flagsUnknown = false;
    for (const ErrorCase& c : errorCases(host, run.inputs())) {
        run.step(c.what);
        const Provoked p = c.provoke();
        const bool right = p.raised && std::find(c.codes.begin(), c.codes.end(), p.raised->code) != c.codes.end();
        verdict.expect(right, c.what, codesShown(c.codes), p.raised ? errorText(p.raised->code) : "no error");
        verdict.expect(p.unchanged, c.what + ", the host's memory", "nothing written", "written");
        if (p.raised && !p.raised->flags) flagsUnknown = true;
        if (p.raised && p.raised->flags) {
            // A host handler that resumed a continuable error would send the call on past it.
            verdict.expect((*p.raised->flags & hostsim::kNonContinuable) != 0, c.what + ", its flags",
                           "raised non-continuable", "raised continuable: a host handler could resume the call");
        }
    }
    if (flagsUnknown) {
        verdict.notChecked(
            "the errors' non-continuable flag: in this build they are C++ exceptions, which carry no "
            "flags (under Windows they are checked)");
    }
    return verdict.outcome();
}

// The reports: an attach that meets a zero handle, an expansion on the host's null vector.
std::vector<ErrorCase> reportCases(LibraryHost& host) {
    return {{"PElectro with an entry of handle 0",
             {},
             [&host] {
                 const hostsim::LibraryTable zero({{u"x.dll", 0}});
                 host.api().PElectro(0, host.window().handle(), 9, zero.reference(), 0);
                 return Provoked{};
             }},
            expansionCase(host, "InitParCompo on the host's null vector", {}, 0, 0, true)};
}

// Whether another thread's locking call returns after `after`: a case of `verdict`, whose
// got is `left` (what the call left taken) and the wait.
bool lockFreeAfter(LibraryHost& host, Verdict& verdict, const std::string& after, const std::string& left) {
    // A lock left taken never comes free; a free one may take more than a second to show on a
    // machine under load (Wine starting the probe's thread among many processes).
    constexpr auto kWait = std::chrono::seconds(5);
    return verdict.expect(host.lockFreeWithin(kWait), "after " + after,
                          "the lock free: another thread's SupImage returns within 5 s",
                          left + ": another thread's SupImage did not return within 5 s");
}

Outcome leaveTheLockFree(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    std::vector<ErrorCase> cases = errorCases(host, run.inputs());
    for (ErrorCase& report : reportCases(host)) cases.push_back(std::move(report));
    for (const ErrorCase& c : cases) {
        run.step(c.what);
        const Provoked p = c.provoke();
        run.step("after " + c.what + ": SupImage on another thread");
        const std::string ended = p.raised          ? "raised " + errorText(p.raised->code)
                                  : c.codes.empty() ? "reported to the host window"
                                                    : "returned";
        // A lock left taken stays taken: one case shows it, and each probe waits its time.
        if (!lockFreeAfter(host, verdict, c.what,
                           c.what + " " + ended + " and left its lock taken by the thread that called it")) {
            break;
        }
    }
    host.attach();
    return verdict.outcome();
}

// The host's own fault, raised by its window procedure at `message`: a code that no
// library raises, so that one turned into an error of the library's shows.
constexpr std::uint32_t windowFault(std::uint32_t message) { return 0xE0000000 | message; }

Outcome foreignPassesThrough(CheckRun& run) {
    LibraryHost& host = run.host();
    // A window of this thread, as a host has it, so that what its procedure raises comes back
    // to this thread through the library's SendMessageW. Under Wine a thread stops getting
    // its window procedures' calls after 64 exceptions unwound through SendMessageW: this
    // thread raises three, one at each message of the report, and a check runs in a process
    // of its own.
    hostsim::HostWindow window(hostsim::HostWindow::Thread::Caller);
    std::uint32_t raiseAt = 0;
    bool raisedThere = false;
    window.setHandler([&](const hostsim::WindowMessage& m) {
        if (m.message != raiseAt) return;
        raisedThere = true;
        hostsim::raiseForeign(windowFault(m.message));
    });
    run.step("PElectro with a window of this thread");
    const hostsim::LibraryTable table(host.libraryTable());
    host.api().PElectro(0, window.handle(), 9, table.reference(), 0);
    const hostsim::LibraryTable zero({{u"x.dll", 0}});
    Verdict verdict;
    for (const std::uint32_t message : {1029U, 1028U, 1030U}) {
        const std::string what =
            "PElectro's report of a handle 0, the window raising at message " + std::to_string(message);
        run.step(what);
        raiseAt = message;
        raisedThere = false;
        const auto raised =
            hostsim::catchRaised([&] { host.api().PElectro(0, window.handle(), 9, zero.reference(), 0); });
        raiseAt = 0;
        const std::uint32_t code = windowFault(message);
        verdict.expect(raised == code, what, errorText(code) + " as the window raised it",
                       raised        ? "converted into " + errorText(*raised)
                       : raisedThere ? "swallowed: the call returned"
                                     : "no exception: the report never sent message " + std::to_string(message));
        run.step("after " + what + ": SupImage on another thread");
        // A lock left taken stays taken: one case shows it, and each probe waits its time.
        if (!lockFreeAfter(host, verdict, what,
                           "PElectro, abandoned by the window's exception, left its lock taken by the thread that "
                           "called it")) {
            break;
        }
    }
    host.attach();
    return verdict.outcome();
}

const Check kChecks[] = {
    {"errors.raised-as-documented",
     "bad capacities, indexes, lines, short lists and overflows raise their error, non-continuable, nothing written", 1,
     raisedAsDocumented},
    {"errors.leave-the-lock-free", "after every raised error and report, another thread's locking call returns", 1,
     leaveTheLockFree},
    {"errors.foreign-pass-through",
     "the host window's own exception during a report comes out as it was raised, and the lock is free after it", 1,
     foreignPassesThrough},
};

}  // namespace

std::span<const Check> errorChecks() { return kChecks; }

}  // namespace refhost::validate
