// The reports of a missing value-text function and of the host's null vector: their
// messages, their fixed texts and what the call leaves; and the lock while a report is on
// its way, which a window procedure on the reporting thread enters again and which the
// exports that take no lock leave alone for every other thread.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "hostsim/bed_thread.h"
#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/call_sweep.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/decoy_module.h"
#include "refhost/validate/checks/report_messages.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;
using hostsim::WindowMessage;
namespace rec = hostsim::record;

// How long a call that must not wait for the lock is given: a blocked one never comes, and
// a free one may take more than a second on a loaded machine.
constexpr auto kAnswerTime = std::chrono::seconds(5);

// The host memory of one InitParCompo: a component with the first item's defaults, four
// elements, the slot and the counter, and a vector of 21 entries of that item; the result.
struct Expansion {
    hostsim::HostArray components{rec::kSize, 1};
    hostsim::HostArray elements{hostsim::element::kSize, 4};
    hostsim::HostArray vector{sizeof(double), 21};
    hostsim::GuardedBlock slot{2};
    hostsim::GuardedBlock counter{2};
    std::uint8_t result = 0xEE;

    explicit Expansion(LibraryHost& host) {
        rec::setParamTexts(components.entry(0), host.defaultList(0));
        hostsim::write<std::uint16_t>(slot.data(), 0, 0);
        hostsim::write<std::uint16_t>(counter.data(), 0, 7);
    }
    // With `given`, on the vector, or on the host's null vector with `nullVector`.
    void call(LibraryHost& host, bool given, bool nullVector) {
        result = host.api().InitParCompo(0, 0, slot.address(), components.reference(), elements.reference(), 0,
                                         counter.address(), 0, 9, nullVector ? 0 : vector.pointer(), given ? 1 : 0);
    }
    [[nodiscard]] std::vector<std::byte> memory() const {
        std::vector<std::byte> all = elements.snapshot();
        for (const auto& part : {vector.snapshot(), slot.snapshot(), counter.snapshot()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

// One report to provoke: the value-text module the attach before it gives as
// "pelmorad.dll", the call, and what the call must leave afterwards (empty when it did).
struct MissingCase {
    std::string what;
    std::uint32_t valueText;
    std::string condition;
    std::function<std::string(LibraryHost&)> call;
};

std::string leftAsItWas(bool unchanged, std::string_view written) { return unchanged ? "" : std::string(written); }

std::function<std::string(LibraryHost&)> expansionLeaving(bool given, bool nullVector) {
    return [given, nullVector](LibraryHost& host) {
        Expansion e(host);
        const std::vector<std::byte> before = e.memory();
        e.call(host, given, nullVector);
        if (e.result != 0) return "the result " + std::to_string(e.result);
        return leftAsItWas(e.memory() == before, "the elements, the vector, the slot or the counter written");
    };
}

std::vector<MissingCase> missingCases(LibraryHost& host, Verdict& verdict) {
    std::vector<MissingCase> cases;
    if (const std::uint32_t partial = partialValueText(host)) {
        cases.push_back({"CtlValCompo on the first item's defaults, StrVumToFloat alone", partial,
                         "StrToStrVum=nil, error = 3", [](LibraryHost& h) {
                             const hostsim::TextBuffer buffer(5000, h.defaultList(0));
                             const std::vector<std::byte> before = buffer.snapshot();
                             h.api().CtlValCompo(buffer.address(), 5000, 0, 9, 0, 0, 0);
                             return leftAsItWas(buffer.snapshot() == before, "the buffer written");
                         }});
    } else {
        verdict.notChecked(
            "the report of StrToStrVum missing: refhost_partial_valuetext, built with refhost, is not beside it");
    }
    if (const std::uint32_t decoy = decoyModule(host)) {
        const std::string noFloat = "StrVumToFloat=nil, error = 6";
        cases.push_back(
            {"InitParCompo building the vector, no StrVumToFloat", decoy, noFloat, expansionLeaving(false, false)});
        cases.push_back(
            {"InitParCompo on a vector given, no StrVumToFloat", decoy, noFloat, expansionLeaving(true, false)});
        cases.push_back(
            {"InitParCompo on the host's null vector, no StrVumToFloat", decoy, noFloat, expansionLeaving(true, true)});
    } else {
        verdict.notChecked(
            "the reports of StrVumToFloat missing: the library's own file, as a value-text library, has one");
    }
    cases.push_back({"InitParCompo on the host's null vector", host.valueLibrary(), "TVal=false, error = 7",
                     expansionLeaving(true, true)});
    return cases;
}

Outcome valueTextOrVectorMissing(CheckRun& run) {
    LibraryHost& host = run.host();
    hostsim::HostWindow& window = host.window();
    Verdict verdict;
    for (const MissingCase& c : missingCases(host, verdict)) {
        run.step("PElectro with a value-text module for: " + c.what);
        const hostsim::LibraryTable table({{u"pelmorad.dll", c.valueText}});
        host.api().PElectro(0, window.handle(), 9, table.reference(), 0);
        run.step(c.what);
        window.clear();
        std::string left;
        const auto raised = hostsim::catchRaised([&] { left = c.call(host); });
        const std::vector<WindowMessage> seen = window.messages();
        verdict.expect(isReport(seen, window, c.condition), c.what, reportExpected(c.condition), describe(seen));
        verdict.expect(!raised && left.empty(), c.what + ", what it leaves",
                       "the result 0 or the list as it was, nothing written, nothing raised",
                       raised ? "raised " + errorText(*raised) : left);
    }
    host.attach();
    return verdict.outcome();
}

// A report sent while the lock is held, to `window` (which the library is attached to).
struct Provocation {
    std::string what;
    std::function<void(LibraryHost&, const hostsim::HostWindow&)> send;
};

std::vector<Provocation> provocations() {
    return {{"PElectro with an entry of handle 0",
             [](LibraryHost& host, const hostsim::HostWindow& window) {
                 const hostsim::LibraryTable zero({{u"x.dll", 0}});
                 host.api().PElectro(0, window.handle(), 9, zero.reference(), 0);
             }},
            {"InitParCompo on the host's null vector", [](LibraryHost& host, const hostsim::HostWindow& /*window*/) {
                 Expansion e(host);
                 e.call(host, true, true);
             }}};
}

// The report `p` sent, and the messages it brought, with the error it raised if any: a
// raised error leaves the call all the same, and the threads that wait on its end with it.
std::string sentAndSeen(const Provocation& p, LibraryHost& host, hostsim::HostWindow& window) {
    window.clear();
    const auto raised = hostsim::catchRaised([&] { p.send(host, window); });
    return describe(window.messages()) + (raised ? ", then raised " + errorText(*raised) : "");
}

// A host window on the calling thread, as a host's main window is, with the library
// attached to it.
void attachTo(LibraryHost& host, const hostsim::HostWindow& window) {
    const hostsim::LibraryTable table(host.libraryTable());
    host.api().PElectro(0, window.handle(), 9, table.reference(), 0);
}

// The window procedure's call back into the library, as a watchdog on another thread sees
// it: entered, returned, and the report it came in over.
class CallBack {
public:
    void enter() { mark(entered_); }
    void leave() { mark(returned_); }
    void reportOver() { mark(over_); }
    [[nodiscard]] bool entered() {
        const std::lock_guard<std::mutex> guard(lock_);
        return entered_;
    }
    // Whether the call, once entered, returned within `time` (true when none came before
    // the report was over: the verdict on the messages says so).
    bool returnedWithin(std::chrono::milliseconds time) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [this] { return entered_ || over_; });
        return changed_.wait_for(guard, time, [this] { return returned_ || !entered_; });
    }

private:
    void mark(bool& flag) {
        const std::lock_guard<std::mutex> guard(lock_);
        flag = true;
        changed_.notify_all();
    }
    std::mutex lock_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool returned_ = false;
    bool over_ = false;
};

// What a window procedure of its own makes of the reports, calling back or not: the form
// of a report is attach's and the first check's to judge; this one compares.
Outcome windowCallsBack(CheckRun& run) {
    LibraryHost& host = run.host();
    const auto catalogue = [&host] {
        return askText([&](Slot buffer, std::size_t capacity) { host.api().GetCompo(buffer, capacity, 9, 0); });
    };
    run.step("GetCompo, the catalogue outside a report");
    const std::u16string expected = catalogue();
    hostsim::HostWindow window(hostsim::HostWindow::Thread::Caller);
    attachTo(host, window);
    Verdict verdict;
    for (const Provocation& p : provocations()) {
        run.step(p.what + ", its window procedure calling nothing");
        const std::string alone = sentAndSeen(p, host, window);
        const std::string what = p.what + ", its window procedure calling GetCompo on the reporting thread";
        CallBack back;
        std::u16string answered;
        window.setHandler([&](const WindowMessage& m) {
            if (m.message != 1028) return;
            back.enter();
            answered = catalogue();
            back.leave();
        });
        // Made before the report: a lock that waits for itself leaves no thread of the
        // check's own to say so.
        hostsim::BedThread watchdog("watchdog", hostsim::BedThread::IfStuck::LeaveBehind);
        watchdog.hand([&run, &back, what] {
            if (back.returnedWithin(kAnswerTime)) return;
            Verdict stalled;
            stalled.expect(false, what, "GetCompo returns within 5 s and the report goes on",
                           "GetCompo did not return within 5 s: the thread that holds the lock for the report waits "
                           "for itself (a lock that is not re-entrant)");
            run.endWith(stalled.outcome());
        });
        run.step(what);
        const std::string seen = sentAndSeen(p, host, window);
        back.reportOver();
        (void)watchdog.returned(hostsim::kGetInTime);
        window.setHandler({});
        verdict.expect(back.entered() && seen == alone, what,
                       "message 1028 calling back, and the report as without it: " + alone, seen);
        verdict.expect(answered == expected, what + ": GetCompo's answer", "the catalogue, as outside a report",
                       shown(answered));
    }
    host.attach();
    return verdict.outcome();
}

// The exports that take no lock, as the sweep calls them (ImagCompo without the SupImage
// that takes it).
bool takesNoLock(std::string_view name) {
    for (const std::string_view free :
         {"GetTypOp", "Identity", "RInCompo", "TypeCompoVisual", "PointCompo", "CalCompo"}) {
        if (name == free) return true;
    }
    return false;
}

Outcome lockFreeExportsAnswer(CheckRun& run) {
    LibraryHost& host = run.host();
    const Sweep sweep(host, run.inputs());
    std::vector<SweepCall> calls;
    for (const SweepCall& c : sweep.calls()) {
        if (takesNoLock(c.name)) calls.push_back(c);
    }
    hostsim::GuardedBlock icon(sizeof(Slot));
    icon.fill(std::byte{0});
    calls.push_back({"ImagCompo", "ImagCompo, entry 0", [&host, &icon] {
                         host.api().ImagCompo(0, icon.address(), 0);
                         return SweepResult{};
                     }});
    hostsim::HostWindow window(hostsim::HostWindow::Thread::Caller);
    attachTo(host, window);
    // Made before the reports, so that what the window procedure waits for is the call.
    hostsim::BedThread other("lock-free caller", hostsim::BedThread::IfStuck::LeaveBehind);
    const std::vector<Provocation> reports = provocations();
    const Provocation& report = reports.front();
    Verdict verdict;
    for (const SweepCall& c : calls) {
        bool reported = false;
        bool tookUp = true;
        bool returned = false;
        window.setHandler([&](const WindowMessage& m) {
            if (m.message != 1028) return;
            reported = true;
            other.hand([call = c.call] { (void)call(); });
            tookUp = other.tookUp(hostsim::kGetInTime);
            returned = tookUp && other.returned(kAnswerTime);
        });
        const std::string what = c.what + " on another thread while " + report.what + " waits in its report";
        run.step(what);
        const std::string seen = sentAndSeen(report, host, window);
        window.setHandler({});
        if (!tookUp) throw hostsim::TestBedFault("the test bed's lock-free caller thread did not take up " + c.what);
        const std::string got = !reported ? "no message 1028 to wait in: " + seen
                                          : c.what + " did not return within 5 s: it waits for the lock";
        if (!verdict.expect(reported && returned, what, "it returns within 5 s", got)) {
            (void)other.returned(hostsim::kGetInTime);  // it comes once the report is over
            break;
        }
    }
    if (hostsim::read<std::uintptr_t>(icon.data(), 0) != 0) host.api().SupImage(icon.address());
    host.attach();
    return verdict.outcome();
}

const Check kChecks[] = {
    {"reports.value-text-or-vector-missing",
     "CtlValCompo reports error 3 when only StrToStrVum is missing, InitParCompo 6 without StrVumToFloat and 7 on the "
     "host's null vector; nothing written, result 0",
     1, valueTextOrVectorMissing},
    {"reports.window-calls-back",
     "a window procedure on the reporting thread calls GetCompo during a report: it returns the catalogue and the "
     "report goes on",
     1, windowCallsBack},
    {"reports.lock-free-exports-answer",
     "while a report holds the lock, the exports that take no lock return when another thread calls them", 1,
     lockFreeExportsAnswer},
};

}  // namespace

std::span<const Check> reportChecks() { return kChecks; }

}  // namespace refhost::validate
