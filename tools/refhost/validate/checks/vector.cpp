// The reference InitParCompo takes on the parameter vector the host passes: given back on
// every way out of the call (a return, a raised error, a report, a fault of the value-text
// library passing through), and none taken on a constant of the host's runtime, whose
// negative count may lie in read-only memory.
#include <bit>
#include <cmath>
#include <functional>

#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/value_text_calls.h"
#include "refhost/host/library_host.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/decoy_module.h"
#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {
namespace {

namespace rec = hostsim::record;
namespace el = hostsim::element;
using marking::MarkedAnswer;

constexpr std::int32_t kHeld = 3;  // the host's own references on its vector
constexpr std::int32_t kConstant = -1;
constexpr std::uint32_t kEntries = 64;
constexpr std::uint16_t kPastTheArray = kEntries;
constexpr std::size_t kParamTexts = 20;  // in every record
// Every parameter text of the record when the value-text library is to raise while it is read.
constexpr std::u16string_view kRaisingText = u"2.5";

// How the value-text library stands for a case.
enum class ValueText { Run, Missing, Raising };

struct VectorCase {
    std::string what;
    ValueText valueText = ValueText::Run;
    std::uint16_t firstSlot = 0;
};

// The vector a host passes for item `kind`: its kind, then the numbers of its defaults as
// the run's value-text library reads them, 0.0 for none.
std::vector<std::uint64_t> hostVector(LibraryHost& host, std::uint32_t kind) {
    const auto toFloat = reinterpret_cast<hostsim::StrVumToFloatFunction>(
        host.plugin().valueLibraryFileProcedure(host.valueTextFile(), "StrVumToFloat"));
    std::vector<std::uint64_t> bits{std::bit_cast<std::uint64_t>(static_cast<double>(kind))};
    std::vector<std::u16string> texts = host.defaults(kind);
    texts.resize(kParamTexts);
    for (const std::u16string& text : texts) {
        const double number = toFloat == nullptr || text.empty() ? 0.0 : static_cast<double>(toFloat(text.c_str()));
        bits.push_back(std::bit_cast<std::uint64_t>(std::isnan(number) ? 0.0 : number));
    }
    return bits;
}

// InitParCompo of item `kind` (its defaults, or `texts` in every parameter) from `firstSlot`
// of an element array of 64 entries, on `vector`: what it raised, if anything.
std::optional<hostsim::Caught> expand(LibraryHost& host, std::uint32_t kind, std::u16string_view texts,
                                      std::uint16_t firstSlot, hostsim::Slot vector, bool useGiven) {
    const hostsim::HostArray components(rec::kSize, 1);
    hostsim::write<std::uint16_t>(components.entry(0), rec::kKind, static_cast<std::uint16_t>(kind));
    if (texts.empty()) {
        rec::setParamTexts(components.entry(0), host.defaultList(kind));
    } else {
        for (std::size_t i = 0; i < kParamTexts; ++i) rec::setParamText(components.entry(0), i, texts);
    }
    const hostsim::HostArray elements(el::kSize, kEntries);
    hostsim::GuardedBlock slotAndCounter(4);
    hostsim::write<std::uint16_t>(slotAndCounter.data(), 0, firstSlot);
    hostsim::write<std::uint16_t>(slotAndCounter.data(), 2, 1000);
    return hostsim::catchFault([&] {
        (void)host.api().InitParCompo(0, 0, slotAndCounter.address(), components.reference(), elements.reference(), 0,
                                      slotAndCounter.address() + 2, 0, 9, vector, useGiven ? 1 : 0);
    });
}

std::string howItEnded(const std::optional<hostsim::Caught>& caught, ValueText valueText) {
    if (!caught) return valueText == ValueText::Missing ? "returned after its report" : "returned";
    if (caught->code == marking::kMarkedFault) return "let the value-text library's fault pass";
    return "raised " + errorText(caught->code);
}

// The value-text library the case asks for, in the library table; false when there is
// none such on this platform or beside refhost.
bool attachFor(LibraryHost& host, ValueText valueText) {
    std::uint32_t module = 0;
    if (valueText == ValueText::Missing) module = decoyModule(host);
    if (valueText == ValueText::Raising) {
        module = pascalValueText(host);
        markValueText(host, std::u16string(kRaisingText), MarkedAnswer::Raised);
    }
    if (module != 0) attachAsValueText(host, module);
    return module != 0;
}

std::vector<VectorCase> vectorCases() {
    return {{"returning"},
            {"raising: the first slot past the element array", ValueText::Run, kPastTheArray},
            {"reporting: no StrVumToFloat in the value-text library", ValueText::Missing},
            {"abandoned: the value-text library's fault passing through", ValueText::Raising}};
}

void givenBackCases(CheckRun& run, Verdict& verdict) {
    LibraryHost& host = run.host();
    for (const VectorCase& c : vectorCases()) {
        if (c.valueText != ValueText::Run && !attachFor(host, c.valueText)) {
            verdict.notChecked("InitParCompo " + c.what + ": " +
                               (c.valueText == ValueText::Raising
                                    ? "the value-text library that raises is the validator's own, built only in the "
                                      "32-bit Windows build"
                                    : "the library has a value-text function's name itself"));
            continue;
        }
        for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
            for (const bool useGiven : {false, true}) {
                // The library reads the value-text library only for a vector of its own.
                if (c.valueText == ValueText::Raising && useGiven) continue;
                const std::string what = "InitParCompo of item " + std::to_string(kind) +
                                         (useGiven ? " on the host's vector, " : " building its own vector, ") + c.what;
                const hostsim::ReadOnlyVector vector(hostVector(host, kind));
                vector.setReferenceCount(kHeld);
                run.step(what);
                const std::u16string_view texts = c.valueText == ValueText::Raising ? kRaisingText : u"";
                const auto caught = expand(host, kind, texts, c.firstSlot, vector.pointer(), useGiven);
                const std::int32_t after = vector.referenceCount();
                verdict.expect(after == kHeld, what,
                               "the vector's reference count back at " + std::to_string(kHeld) + ", as it came",
                               std::to_string(after) + " after the call " + howItEnded(caught, c.valueText));
                // The vector's entries lie on read-only pages: a library that writes them faults here.
                if (c.valueText == ValueText::Run && c.firstSlot == 0)
                    verdict.expect(!caught, what + ", how it ended", "a return", howItEnded(caught, c.valueText));
                if (c.valueText == ValueText::Raising) {
                    verdict.expect(
                        caught && caught->code == marking::kMarkedFault, what + ", what the caller saw",
                        "the value-text library's fault, " + errorText(marking::kMarkedFault) + ", unchanged",
                        caught ? errorText(caught->code) : "a return");
                }
            }
        }
        if (c.valueText == ValueText::Raising) forgetMarks(host);
        if (c.valueText != ValueText::Run) host.attach();
    }
}

// Last: a library that counts the constant faults, which natively ends the check's process.
void constantCases(CheckRun& run, Verdict& verdict) {
    LibraryHost& host = run.host();
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        for (const bool useGiven : {false, true}) {
            const std::string what = "InitParCompo of item " + std::to_string(kind) +
                                     (useGiven ? " on" : " building its own vector, passed") +
                                     " a constant vector (reference count -1 on a read-only page)";
            const hostsim::ReadOnlyVector constant(hostVector(host, kind), kConstant);
            run.step(what);
            const auto caught = expand(host, kind, u"", 0, constant.pointer(), useGiven);
            const auto countWord = constant.pointer() - 8;
            std::string got =
                std::to_string(constant.referenceCount()) + " after the call " + howItEnded(caught, ValueText::Run);
            if (caught && caught->accessed && *caught->accessed >= countWord && *caught->accessed < countWord + 4)
                got += (caught->write ? " writing" : " reading") + std::string(" the reference count");
            verdict.expect(!caught && constant.referenceCount() == kConstant, what,
                           "the count left at -1, and no fault", got);
        }
    }
}

Outcome vectorGivenBack(CheckRun& run) {
    Verdict verdict;
    givenBackCases(run, verdict);
    constantCases(run, verdict);
    return verdict.outcome();
}

const Check kChecks[] = {
    {"items.vector-given-back",
     "InitParCompo gives back its reference on the host's vector after a return, an error, a report and a fault "
     "passing; a constant's count stays",
     1, vectorGivenBack},
};

}  // namespace

std::span<const Check> vectorChecks() { return kChecks; }

}  // namespace refhost::validate
