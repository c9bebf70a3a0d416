// The errors every library of this host raises where its contract has one: the right
// code, nothing written, and the lock free afterwards, also after a report.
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
    std::optional<std::uint32_t> raised;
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
    out.raised = hostsim::catchRaised(call);
    out.unchanged = take() == before;
    return out;
}

ErrorCase textCase(LibraryHost& host, std::string what, std::vector<std::uint32_t> codes,
                   std::function<void(const hostsim::Exports&, Slot)> call) {
    return {std::move(what), std::move(codes), [&host, call] {
                const hostsim::TextBuffer buffer(8);
                return watching([&] { return buffer.snapshot(); }, [&] { call(host.api(), buffer.address()); });
            }};
}

ErrorCase listingCase(LibraryHost& host, std::string what, std::uint32_t code, std::int32_t line,
                      std::int32_t capacity) {
    return {std::move(what), {code}, [&host, line, capacity] {
                const hostsim::TextBuffer buffer(8);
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
    for (const ErrorCase& c : errorCases(host, run.inputs())) {
        run.step(c.what);
        const Provoked p = c.provoke();
        const bool right = p.raised && std::find(c.codes.begin(), c.codes.end(), *p.raised) != c.codes.end();
        verdict.expect(right, c.what, codesShown(c.codes), p.raised ? errorText(*p.raised) : "no error");
        verdict.expect(p.unchanged, c.what + ", the host's memory", "nothing written", "written");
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

Outcome leaveTheLockFree(CheckRun& run) {
    LibraryHost& host = run.host();
    // A lock left taken never comes free; a free one may take more than a second to show on a
    // machine under load (Wine starting the probe's thread among many processes).
    constexpr auto kWait = std::chrono::seconds(5);
    Verdict verdict;
    std::vector<ErrorCase> cases = errorCases(host, run.inputs());
    for (ErrorCase& report : reportCases(host)) cases.push_back(std::move(report));
    for (const ErrorCase& c : cases) {
        run.step(c.what);
        (void)c.provoke();
        run.step("after " + c.what + ": SupImage on another thread");
        // A lock left taken stays taken: one case shows it, and each probe waits its time.
        if (!verdict.expect(host.lockFreeWithin(kWait), "after " + c.what,
                            "another thread's SupImage returns within 5 s", "it did not return")) {
            break;
        }
    }
    host.attach();
    return verdict.outcome();
}

const Check kChecks[] = {
    {"errors.raised-as-documented",
     "bad capacities, indexes, lines, short lists and overflows raise their error, nothing written", 1,
     raisedAsDocumented},
    {"errors.leave-the-lock-free", "after every raised error and report, another thread's locking call returns", 1,
     leaveTheLockFree},
};

}  // namespace

std::span<const Check> errorChecks() { return kChecks; }

}  // namespace refhost::validate
