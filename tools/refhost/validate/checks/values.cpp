// The value-text side of the contract: a library reads what the value-text library returns
// as its functions define it, and nothing more. Through the validator's own value-text
// library, which answers as a Pascal one may, each item's defaults come back from the value
// check and expand as they do through the run's own (every number among them set to 1);
// and the 80-bit values it returns are read by their bits, without a trap under a Pascal
// host's control words: each encoding of no number answers as a text the value-text library
// rejects, a pseudo-denormal as the number it denotes.
#include <cstdio>
#include <cstring>
#include <functional>

#include "hostsim/exports.h"
#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_floating_point.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/convention.h"
#include "refhost/validate/checks/floating_point.h"
#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {
namespace {

namespace rec = hostsim::record;
using marking::MarkedAnswer;

// What an item's values give: the value check's list and reports, and the expansion's
// element array, slot, counter and result, as bytes; and what went wrong with either call
// (an exception it raised, or the floating-point state it left changed), if anything.
struct Answers {
    std::u16string checked;
    std::size_t reports = 0;
    std::vector<std::byte> expanded;
    std::string trouble;
    bool operator==(const Answers&) const = default;
};

// The defaults of item `kind` with every number ("f") set to `number`: 1 passes the
// value-text library, and no fallback gives it (a default of 0 would hide a library that
// rejects every value).
std::u16string valuesFor(LibraryHost& host, std::uint32_t kind, std::u16string_view number) {
    std::vector<std::u16string> values;
    for (const SchemaEntry& e : host.schema(kind))
        values.push_back(e.type() == u'f' ? std::u16string(number) : e.defaultValue());
    return joinValues(values);
}

constexpr std::uint32_t kFloatingPoint = hostsim::convention::kControlWord | hostsim::convention::kMxcsr |
                                         hostsim::convention::kPendingException | hostsim::convention::kRegisterStack;

// Runs `call`; notes in `trouble`, when it holds nothing yet, what the call raised or what
// it changed of the floating-point state. The state is the caller's again afterwards, also
// after a trap.
void watched(std::string& trouble, const std::string& what, const std::function<void()>& call) {
    const FloatingPoint before = readFloatingPoint();
    const auto raised = hostsim::catchRaised(call);
    const auto [problems, shown] = brokenConvention(kFloatingPoint, what, before);
    setFloatingPoint(before.control, before.mxcsr);
    if (!trouble.empty()) return;
    if (raised) {
        trouble = what + " raised " + errorText(*raised);
    } else if (problems != 0) {
        trouble = shown;
    }
}

Answers answersFor(LibraryHost& host, std::uint32_t kind, const std::u16string& values) {
    Answers out;
    const hostsim::TextBuffer buffer(5000, values);
    host.window().clear();
    watched(out.trouble, "CtlValCompo", [&] { host.api().CtlValCompo(buffer.address(), 5000, kind, 9, 0, 0, 0); });
    out.checked = buffer.text();
    const hostsim::HostArray components(rec::kSize, 1);
    hostsim::write<std::uint16_t>(components.entry(0), rec::kKind, static_cast<std::uint16_t>(kind));
    rec::setParamTexts(components.entry(0), values);
    const hostsim::HostArray elements(hostsim::element::kSize, 64);
    hostsim::GuardedBlock slotAndCounter(4);
    slotAndCounter.fill(std::byte{0});
    std::uint8_t result = 0;
    watched(out.trouble, "InitParCompo", [&] {
        result = host.api().InitParCompo(0, 0, slotAndCounter.address(), components.reference(), elements.reference(),
                                         0, slotAndCounter.address() + 2, 0, 9, 0, 0);
    });
    out.reports = host.window().messages().size();
    out.expanded = elements.snapshot();
    const std::vector<std::byte> words = slotAndCounter.snapshot();
    out.expanded.insert(out.expanded.end(), words.begin(), words.end());
    out.expanded.push_back(static_cast<std::byte>(result));
    return out;
}

std::string shownAnswers(const Answers& a) {
    return "the value check " + shown(a.checked) + ", " + std::to_string(a.reports) + " messages to the host window";
}

// Attaches the library with the validator's own value-text library as pelmorad.dll; why
// not, when that library is not there.
const char* attachToPascalValueText(CheckRun& run) {
    run.step("loading the validator's own value-text library");
    const std::uint32_t pascal = pascalValueText(run.host());
    if (pascal == 0) return "refhost_pascal_valuetext.dll, built with refhost, is not beside it";
    run.step("PElectro with the validator's own value-text library as pelmorad.dll");
    attachAsValueText(run.host(), pascal);
    return nullptr;
}

Outcome readAsDefined(CheckRun& run) {
    if (const char* why = pascalValueTextUnavailable()) return skipped(why);
    LibraryHost& host = run.host();
    std::vector<Answers> plain;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        run.step("CtlValCompo and InitParCompo on the values of item " + std::to_string(kind));
        plain.push_back(answersFor(host, kind, valuesFor(host, kind, u"1")));
    }
    if (const char* why = attachToPascalValueText(run)) return skipped(why);
    Verdict verdict;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = "item " + std::to_string(kind);
        run.step("CtlValCompo and InitParCompo on the values of " + item + ", through that library");
        const Answers pascal = answersFor(host, kind, valuesFor(host, kind, u"1"));
        const Answers& expected = plain[kind];
        verdict.expect(pascal.checked == expected.checked && pascal.reports == expected.reports,
                       "CtlValCompo on the defaults of " + item + " with its numbers 1" +
                           ", the value-text library's Boolean in the low byte only and its buffer filled past the NUL",
                       shownAnswers(expected) + ", as through the run's own value-text library", shownAnswers(pascal));
        verdict.expect(pascal.expanded == expected.expanded && pascal.trouble == expected.trouble,
                       "InitParCompo on those values, through it",
                       "the elements written through the run's own value-text library",
                       pascal.trouble.empty() ? "other elements" : pascal.trouble);
    }
    host.attach();
    return verdict.outcome();
}

// The text every number of an item's values is set to, which the validator's own value-text
// library answers for itself as the case marks it.
constexpr std::u16string_view kMarked = u"12.5";

struct Encoding {
    const char* name;
    ExtendedBits bits;
};

// The encodings of no number. An x87 compare of each but the quiet NaN raises invalid-operation,
// which a Pascal host's control words unmask.
const Encoding kNoNumbers[] = {
    {"a quiet NaN", extendedBits(0x7FFF, 0xC000000000000001)},
    {"a signalling NaN", extendedBits(0x7FFF, 0xA000000000000000)},
    {"a pseudo-NaN", extendedBits(0x7FFF, 0x4000000000000001)},
    {"a pseudo-infinity", extendedBits(0x7FFF, 0)},
    {"an unnormal", extendedBits(0x3FFF, 0x4000000000000000)},
};
// A pseudo-denormal (exponent 0 with the integer bit) and the normal encoding of the number it
// denotes, 2^-16382 (1 + 2^-63).
const Encoding kPseudoDenormal = {"a pseudo-denormal", extendedBits(0, 0x8000000000000001)};
const Encoding kItsNumber = {"the number a pseudo-denormal denotes", extendedBits(1, 0x8000000000000001)};

Answers markedAnswers(LibraryHost& host, std::uint32_t kind, MarkedAnswer answer, const ExtendedBits& bits = {}) {
    markValueText(host, std::u16string(kMarked), answer, bits);
    return answersFor(host, kind, valuesFor(host, kind, kMarked));
}

void expectAnswers(Verdict& verdict, const std::string& what, const Answers& got, const Answers& expected,
                   const std::string& as) {
    verdict.expect(got.trouble.empty(), what, "no exception, and the floating-point state as it was", got.trouble);
    verdict.expect(got == expected, what + ", what comes out", shownAnswers(expected) + " and the elements " + as,
                   shownAnswers(got) + (got.expanded == expected.expanded ? "" : ", and other elements"));
}

// One item under one control word: every encoding of no number against a rejected text, the
// pseudo-denormal against the number it denotes.
void itemByTheBits(CheckRun& run, Verdict& verdict, std::uint32_t kind, const std::string& under) {
    LibraryHost& host = run.host();
    const std::string item = "item " + std::to_string(kind) + "'s values, every number ";
    const std::string calls = "CtlValCompo and InitParCompo on ";
    run.step(calls + item + "a text the value-text library rejects" + under);
    const Answers rejected = markedAnswers(host, kind, MarkedAnswer::Rejected);
    verdict.expect(rejected.trouble.empty(), calls + item + "a text the value-text library rejects" + under,
                   "no exception, and the floating-point state as it was", rejected.trouble);
    for (const Encoding& e : kNoNumbers) {
        const std::string what = calls + item + e.name + " from StrVumToFloat" + under;
        run.step(what);
        expectAnswers(verdict, what, markedAnswers(host, kind, MarkedAnswer::Extended, e.bits), rejected,
                      "as for a text the value-text library rejects");
    }
    run.step(calls + item + kItsNumber.name + under);
    const Answers number = markedAnswers(host, kind, MarkedAnswer::Extended, kItsNumber.bits);
    const std::string what = calls + item + kPseudoDenormal.name + " from StrVumToFloat" + under;
    run.step(what);
    expectAnswers(verdict, what, markedAnswers(host, kind, MarkedAnswer::Extended, kPseudoDenormal.bits), number,
                  "as for the number it denotes in its normal encoding");
}

Outcome readByTheirBits(CheckRun& run) {
    if (pascalValueTextUnavailable() != nullptr)
        return skipped(
            "the validator's own value-text library, which returns any 80-bit value, is built only in the "
            "32-bit Windows build");
    LibraryHost& host = run.host();
    if (const char* why = attachToPascalValueText(run)) return skipped(why);
    const FloatingPoint usual = readFloatingPoint();
    Verdict verdict;
    bool numbers = false;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        for (const SchemaEntry& e : host.schema(kind)) numbers = numbers || e.type() == u'f';
    }
    if (!numbers) verdict.notChecked("the values StrVumToFloat returns: no item has a number (type f) to hand it");
    for (const std::uint16_t control : hostsim::kPascalControlWords) {
        const hostsim::HostControlWord setting(control);
        expectFloatingPoint(readFloatingPoint());
        char under[48];
        std::snprintf(under, sizeof(under), ", under control word 0x%04X", control);
        for (std::uint32_t kind = 0; kind < host.items(); ++kind) itemByTheBits(run, verdict, kind, under);
    }
    expectFloatingPoint(usual);
    forgetMarks(host);
    host.attach();
    return verdict.outcome();
}

const Check kChecks[] = {
    {"values.read-as-defined",
     "the value check and the expansion answer alike through a value-text library that answers as a Pascal one may", 1,
     readAsDefined},
    {"values.read-by-their-bits",
     "every 80-bit encoding of no number from StrVumToFloat answers as a rejected text, a pseudo-denormal as its "
     "number, with no trap under a Pascal host's control words (Windows)",
     1, readByTheirBits},
};

}  // namespace

std::span<const Check> valueChecks() { return kChecks; }

}  // namespace refhost::validate
