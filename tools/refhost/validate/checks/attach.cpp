// Attaching with the host's library table, and the identity strings.
#include <algorithm>

#include "hostsim/host_memory.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/decoy_module.h"
#include "refhost/validate/checks/report_messages.h"

namespace refhost::validate {
namespace {

using hostsim::WindowMessage;

// After an attach: whether the value check still reaches the value-text library (no
// report of a missing function).
std::vector<WindowMessage> valueCheckMessages(LibraryHost& host) {
    // The window is emptied first, so the list returned holds only what arrived during this one
    // call. Callers read an empty list as the value-text library being reachable.
    host.window().clear();
    // Item 0's own default values are the input, and the call below asks for that same item 0.
    const hostsim::TextBuffer buffer(5000, host.defaultList(0));
    host.api().CtlValCompo(buffer.address(), 5000, 0, 9, 0, 0, 0);
    return host.window().messages();
}

// The cases are a chain: each starts from the attachment the case before it left. That is how an
// attach expected to change nothing can be told from one that took a library, so moving or
// dropping a case changes what the later ones prove.
Outcome attachWithTable(CheckRun& run) {
    LibraryHost& host = run.host();
    hostsim::HostWindow& window = host.window();
    Verdict verdict;
    // Makes one PElectro call and returns the messages it caused. The step is named before the
    // call, and a null `table` is passed on as the argument 0. `to` is the window the library is
    // attached to, which need not be the one whose messages are read.
    const auto attach = [&](const std::string& what, const hostsim::LibraryTable* table, std::uintptr_t to) {
        run.step("PElectro with " + what);
        window.clear();
        host.api().PElectro(0, to, 9, table == nullptr ? 0 : table->reference(), 0);
        return window.messages();
    };
    // An attach that must leave the value-text library reachable, or (`decoyTaken`) the
    // decoy in its place: no report, then the value check's report as it says.
    const auto expectAttach = [&](const std::string& what, const hostsim::LibraryTable& table, bool decoyTaken) {
        // A good attach and one that took the decoy are equally silent here, so this list alone
        // can't tell them apart. The value check that follows does: error 2 means the decoy's
        // handle was taken, silence means the value-text library is in use.
        const std::vector<WindowMessage> seen = attach(what, &table, window.handle());
        verdict.expect(seen.empty(), "PElectro with " + what, "no report", describe(seen));
        const std::vector<WindowMessage> checked = valueCheckMessages(host);
        verdict.expect(decoyTaken ? isReport(checked, window, "StrVumToFloat=nil, error = 2") : checked.empty(),
                       "CtlValCompo after it",
                       decoyTaken ? "the report of error 2: the entry without the value-text functions taken"
                                  : "the value-text library found: no report",
                       describe(checked));
    };
    // Both handles are nonzero in the tables below, so the handle 0 cases are the only ones with
    // nothing to look in.
    const std::uint32_t value = host.valueLibrary();
    const std::uint32_t decoy = decoyModule(host);
    // A decoy of 0 means there is none to name, and the cases that need it are passed over.
    if (decoy != 0)
        expectAttach("pelmorad.dll naming a module without the value-text functions",
                     hostsim::LibraryTable({{u"pelmorad.dll", decoy}}), true);
    // After the decoy case the decoy is still attached, so a silent value check here shows that
    // the second entry was really found and matched in spite of its capitals.
    expectAttach("another library, then PELMORAD.DLL",
                 hostsim::LibraryTable({{u"other.dll", value}, {u"PELMORAD.DLL", value}}), false);
    // The zero handle stands after the matching entry and must cause no report. The same entry
    // alone in a table is the error case further down.
    expectAttach("pelmorad.dll, then an entry of handle 0",
                 hostsim::LibraryTable({{u"pelmorad.dll", value}, {u"x.dll", 0}}), false);
    if (decoy != 0) {
        // If the last match won instead of the first, the value check would report error 2.
        expectAttach("pelmorad.dll twice, the second without the value-text functions",
                     hostsim::LibraryTable({{u"pelmorad.dll", value}, {u"pelmorad.dll", decoy}}), false);
        // The name must match as a whole. With the blank it matches nothing, so the attach before
        // it stays in force; were the blank ignored, the decoy would be taken and error 2 would
        // follow.
        expectAttach("\"pelmorad.dll \" (a blank after it) naming that module",
                     hostsim::LibraryTable({{u"pelmorad.dll ", decoy}}), false);
    }
    // One table serves three attaches: to a window that gives a buffer, to one that gives none,
    // and to no window.
    const hostsim::LibraryTable zero({{u"x.dll", 0}});
    std::vector<WindowMessage> seen = attach("an entry of handle 0", &zero, window.handle());
    verdict.expect(isReport(seen, window, "Handle=0, error = 1"), "PElectro with an entry of handle 0",
                   reportExpected("Handle=0, error = 1"), describe(seen));
    // The failed attach must not drop the library taken earlier, which a report here would show.
    seen = valueCheckMessages(host);
    verdict.expect(seen.empty(), "CtlValCompo after the failed attach", "the earlier attach kept: no report",
                   describe(seen));
    // The buffer is refused for this one attach and allowed again at once, since the later cases
    // need a window that can take a report.
    window.setGivesBuffer(false);
    seen = attach("an entry of handle 0, message 1029 giving no buffer", &zero, window.handle());
    window.setGivesBuffer(true);
    // Exactly one message is allowed: the request for a buffer, with no second try and no report
    // after it.
    verdict.expect(seen.size() == 1 && seen[0].message == 1029, "PElectro with an entry of handle 0, no buffer given",
                   "1029 alone: no buffer, no report", describe(seen));
    (void)attach("no table and no window", nullptr, 0);
    // The attach before this one already passed window 0. The messages are still read from the
    // host's window, so an empty list shows that the report didn't go to the window attached
    // earlier.
    seen = attach("an entry of handle 0 while attached to no window", &zero, 0);
    verdict.expect(seen.empty(), "PElectro with an entry of handle 0 while attached to no window",
                   "the report goes nowhere", describe(seen));
    // The real window is passed again here; without it the silence of the value check below would
    // prove nothing.
    seen = attach("no table", nullptr, window.handle());
    verdict.expect(seen.empty(), "PElectro with no table", "no report", describe(seen));
    seen = valueCheckMessages(host);
    verdict.expect(seen.empty(), "CtlValCompo after it", "the value-text library kept: no report", describe(seen));
    // The host's usual attach is made again, in place of the one with no table.
    host.attach();
    return verdict.outcome();
}

// Identity with `maximum` for every pair, each buffer `maximum` + 1 bytes against a guard.
void identityAt(LibraryHost& host, std::size_t maximum, std::vector<std::unique_ptr<hostsim::GuardedBlock>>& blocks) {
    // The caller owns the blocks and reads them after the return; the next round releases them
    // here.
    blocks.clear();
    // The size follows the low byte of the length: 255 gives 256 bytes, while 256 gives 1 byte,
    // room for a length byte of 0 alone.
    const std::size_t size = maximum % 256 + 1;
    for (int i = 0; i < 5; ++i) {
        blocks.push_back(std::make_unique<hostsim::GuardedBlock>(size));
        // The fill marks bytes the export hasn't touched, which the caller looks for behind each
        // text.
        blocks.back()->fill(std::byte{0xEE});
    }
    const auto at = [&](int i) { return blocks[static_cast<std::size_t>(i)]->address(); };
    // The length goes in unreduced, so 256 reaches the export as 256.
    host.api().Identity(at(0), maximum, at(1), maximum, at(2), maximum, at(3), maximum, at(4), maximum);
}

Outcome identityWellFormed(CheckRun& run) {
    LibraryHost& host = run.host();
    run.step("Identity, each pair with the longest length, 255");
    // The order is that of the export's pairs, so `texts[i]` belongs to block `i` in the rounds
    // below.
    const std::array<std::string, 5> texts = host.identity().inPairOrder();
    Verdict verdict;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A char above 0x7F fails whether char is signed or not: as a negative value it is below
        // 0x20, otherwise it isn't below 0x7F. An empty text would pass `all_of`, hence the
        // separate test for it.
        const bool printable =
            std::all_of(texts[i].begin(), texts[i].end(), [](char c) { return c >= 0x20 && c < 0x7F; });
        verdict.expect(printable && !texts[i].empty(), "identity string " + std::to_string(i + 1),
                       "printable ASCII, not empty", "\"" + texts[i] + "\"");
        longest = std::max(longest, texts[i].size());
    }
    // Lengths 0, 1 and 256 are tried at every strictness, and the loop adds the rest from 2 up.
    // With a longest text of 12 characters it adds 11 and 12, or 2 to 12 when every capacity is
    // asked for.
    std::vector<std::size_t> maxima = {0, 1, 256};
    for (std::size_t m = 2; m <= longest; ++m) {
        if (run.inputs().everyCapacity || m + 1 >= longest) maxima.push_back(m);
    }
    std::vector<std::unique_ptr<hostsim::GuardedBlock>> blocks;
    for (const std::size_t maximum : maxima) {
        run.step("Identity, each pair with length " + std::to_string(maximum) + " into as many bytes and one");
        identityAt(host, maximum, blocks);
        for (std::size_t i = 0; i < 5; ++i) {
            const std::byte* b = blocks[i]->data();
            // A text of 12 characters gives 5 for length 5, 12 for length 20 and 0 for length 256.
            const std::size_t length = std::min(texts[i].size(), maximum % 256);
            // For a text of 4 characters and length 12, byte 0 must be 4, bytes 1 to 4 the text
            // and bytes 5 to 12 still the fill. `length` is at most `maximum % 256`, so the range
            // of the last test is never reversed.
            const bool held =
                static_cast<std::size_t>(b[0]) == length && std::memcmp(b + 1, texts[i].data(), length) == 0 &&
                std::all_of(b + 1 + length, b + maximum % 256 + 1, [](std::byte x) { return x == std::byte{0xEE}; });
            verdict.expect(held, "identity string " + std::to_string(i + 1) + ", length " + std::to_string(maximum),
                           "the length byte " + std::to_string(length) + " and that many characters, nothing more",
                           "the length byte " + std::to_string(static_cast<int>(b[0])));
        }
    }
    return verdict.outcome();
}

const Check kChecks[] = {
    {"attach.with-library-table",
     "PElectro takes the first pelmorad.dll in any case, reports a zero handle as error 1 with nothing past its NUL, "
     "keeps the earlier attach",
     1, attachWithTable},
    {"identity.well-formed", "five length-prefixed ASCII strings, cut at the length asked for, nothing written past it",
     1, identityWellFormed},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Check> attachChecks() { return kChecks; }

}  // namespace refhost::validate
