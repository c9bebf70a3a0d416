// The value-text side of the contract: a library reads what the value-text library returns
// as its functions define it, and nothing more. Through the validator's own value-text
// library, which answers as a Pascal one may, each item's defaults come back from the value
// check and expand as they do through the run's own (every number among them set to 1).
#include <cstring>

#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {
namespace {

namespace rec = hostsim::record;

// What an item's defaults give: the value check's list and reports, and the expansion's
// element array, slot, counter and result, as bytes.
struct Answers {
    std::u16string checked;
    std::size_t reports = 0;
    std::vector<std::byte> expanded;
    bool operator==(const Answers&) const = default;
};

// The defaults of item `kind` with every number ("f") set to 1, a value that passes the
// value-text library and that no fallback gives (a default of 0 would hide a library that
// rejects every value).
std::u16string valuesFor(LibraryHost& host, std::uint32_t kind) {
    std::vector<std::u16string> values;
    for (const SchemaEntry& e : host.schema(kind)) values.push_back(e.type() == u'f' ? u"1" : e.defaultValue());
    return joinValues(values);
}

Answers answersFor(LibraryHost& host, std::uint32_t kind) {
    Answers out;
    const std::u16string defaults = valuesFor(host, kind);
    const hostsim::TextBuffer buffer(5000, defaults);
    host.window().clear();
    host.api().CtlValCompo(buffer.address(), 5000, kind, 9, 0, 0, 0);
    out.checked = buffer.text();
    const hostsim::HostArray components(rec::kSize, 1);
    hostsim::write<std::uint16_t>(components.entry(0), rec::kKind, static_cast<std::uint16_t>(kind));
    rec::setParamTexts(components.entry(0), defaults);
    const hostsim::HostArray elements(hostsim::element::kSize, 64);
    hostsim::GuardedBlock slotAndCounter(4);
    slotAndCounter.fill(std::byte{0});
    std::uint8_t result = 0;
    const auto raised = hostsim::catchRaised([&] {
        result = host.api().InitParCompo(0, 0, slotAndCounter.address(), components.reference(), elements.reference(),
                                         0, slotAndCounter.address() + 2, 0, 9, 0, 0);
    });
    out.reports = host.window().messages().size();
    out.expanded = elements.snapshot();
    const std::vector<std::byte> words = slotAndCounter.snapshot();
    out.expanded.insert(out.expanded.end(), words.begin(), words.end());
    out.expanded.push_back(static_cast<std::byte>(result));
    out.expanded.push_back(static_cast<std::byte>(raised.value_or(0) & 0xFF));
    return out;
}

std::string shownAnswers(const Answers& a) {
    return "the value check " + shown(a.checked) + ", " + std::to_string(a.reports) + " messages to the host window";
}

Outcome readAsDefined(CheckRun& run) {
    if (const char* why = pascalValueTextUnavailable()) return skipped(why);
    LibraryHost& host = run.host();
    std::vector<Answers> plain;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        run.step("CtlValCompo and InitParCompo on the values of item " + std::to_string(kind));
        plain.push_back(answersFor(host, kind));
    }
    run.step("loading the validator's own value-text library");
    const std::uint32_t pascal = pascalValueText(host);
    if (pascal == 0) return skipped("refhost_pascal_valuetext.dll, built with refhost, is not beside it");
    run.step("PElectro with the validator's own value-text library as pelmorad.dll");
    const hostsim::LibraryTable table({{u"pelmorad.dll", pascal}});
    host.api().PElectro(0, host.window().handle(), 9, table.reference(), 0);
    Verdict verdict;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = "item " + std::to_string(kind);
        run.step("CtlValCompo and InitParCompo on the values of " + item + ", through that library");
        const Answers pascal = answersFor(host, kind);
        const Answers& expected = plain[kind];
        verdict.expect(pascal.checked == expected.checked && pascal.reports == expected.reports,
                       "CtlValCompo on the defaults of " + item + " with its numbers 1" +
                           ", the value-text library's Boolean in the low byte only and its buffer filled past the NUL",
                       shownAnswers(expected) + ", as through the run's own value-text library", shownAnswers(pascal));
        verdict.expect(pascal.expanded == expected.expanded, "InitParCompo on those values, through it",
                       "the elements written through the run's own value-text library", "other elements");
    }
    host.attach();
    return verdict.outcome();
}

const Check kChecks[] = {
    {"values.read-as-defined",
     "the value check and the expansion answer alike through a value-text library that answers as a Pascal one may", 1,
     readAsDefined},
};

}  // namespace

std::span<const Check> valueChecks() { return kChecks; }

}  // namespace refhost::validate
