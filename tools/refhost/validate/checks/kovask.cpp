// Kovask's own answers, run when the library names itself Kovask: its identity, its
// catalogue, schemas, connection points, value rules, elements and controls.
#include "hostsim/expected_geometry.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"
#include "refhost/examine/truth.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/host/session.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;
namespace rec = hostsim::record;
namespace el = hostsim::element;

using hostsim::ExpectedKind;
using hostsim::Family;

// Called first in each check of this group. The expected answers are Kovask's alone, so for a
// library of another name the exception ends the check before anything is compared.
void requireKovask(LibraryHost& host) {
    const std::string name = host.identity().libraryName;
    if (name != "Kovask") throw Unavailable{"the library names itself \"" + name + "\", not Kovask"};
}

// Compares fixed answers that depend on no item. The calls get zeros for nearly all arguments,
// since the answers must not depend on them.
Outcome identity(CheckRun& run) {
    LibraryHost& host = run.host();
    requireKovask(host);
    run.step("Identity, GetTypOp, RInCompo, CalCompo, ChangeCompo and NumChgCompo");
    const std::array<std::string, 5> texts = host.identity().inPairOrder();
    Verdict verdict;
    // The nullptr marks the fourth string, which is not compared. The places must match
    // inPairOrder().
    const char* expected[5] = {"Divers Interrupteurs", "Qre", "V16.0", nullptr, "Kovask"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (expected[i] == nullptr) continue;
        // Strings are numbered from 1 in the report, so "Kovask" at index 4 is identity string 5.
        verdict.expect(texts[i] == expected[i], "identity string " + std::to_string(i + 1),
                       std::string("\"") + expected[i] + "\"", "\"" + texts[i] + "\"");
    }
    const std::uint16_t typOp = host.api().GetTypOp();
    verdict.expect(typOp == 2, "GetTypOp", "2", std::to_string(typOp));
    const std::int32_t rInCompo = host.api().RInCompo(0, 0, 0, 0);
    verdict.expect(rInCompo == 15, "RInCompo", "15", std::to_string(rInCompo));
    // Kovask's own Booleans: no calculation step, and a renaming that changes nothing else.
    const std::uint8_t calculated =
        host.api().CalCompo(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The byte must be exactly 1; another nonzero value would be true to C++ but fails here.
    verdict.expect(calculated == 1, "CalCompo", "true (1)", std::to_string(calculated));
    // One record serves both calls below, and only their answers are looked at, not what they do
    // to it.
    const hostsim::HostArray placed(rec::kSize, 1);
    const std::uint8_t changed = host.api().ChangeCompo(0, 0, 0, placed.reference(), 0, 0, 9);
    verdict.expect(changed == 0, "ChangeCompo", "false (0)", std::to_string(changed));
    const std::uint8_t renamed = host.api().NumChgCompo(0, 0, 0, placed.reference(), 0, 0, 0, 0, 0);
    verdict.expect(renamed == 0, "NumChgCompo", "false (0), ChangeCompo's answer", std::to_string(renamed));
    return verdict.outcome();
}

// English is compared whole. Language 1036 must give the same text as language 9, the fallback for
// a language the library does not know.
Outcome catalogue(CheckRun& run) {
    LibraryHost& host = run.host();
    requireKovask(host);
    struct Case {
        std::uint16_t language;
        std::u16string_view text;
    };
    const Case cases[] = {
        {.language = 9,
         .text = u"PCommutators;I2 NO/NC switch;I3 NO/NC switch;I4 NO/NC switch;IDIL switch;I1c 12p;I2c 6p;I3c 4p;"
                 u"I4c 3p;"},
        {.language = 1036,
         .text = u"PCommutators;I2 NO/NC switch;I3 NO/NC switch;I4 NO/NC switch;IDIL switch;I1c 12p;I2c 6p;I3c 4p;"
                 u"I4c 3p;"},
    };
    Verdict verdict;
    for (const Case& c : cases) {
        const std::string what = "GetCompo, language " + std::to_string(c.language);
        run.step(what);
        const std::u16string text = askText([&](Slot b, std::size_t n) { host.api().GetCompo(b, n, c.language, 0); });
        verdict.expect(text == c.text, what, shown(c.text), shown(text));
    }
    run.step("GetCompo, language 22");
    const std::u16string portuguese = askText([&](Slot b, std::size_t n) { host.api().GetCompo(b, n, 22, 0); });
    // Only the end of the text is compared, so a difference in the palette's name or in the first
    // four items does not fail this check.
    verdict.expect(portuguese.ends_with(u"I12p 1c;I6p 2C;I4p 3C;I3p 4C;"), "GetCompo, language 22",
                   "the rotary items \"I12p 1c;I6p 2C;I4p 3C;I3p 4C;\"", shown(portuguese));
    return verdict.outcome();
}

Outcome schemas(CheckRun& run) {
    LibraryHost& host = run.host();
    requireKovask(host);
    // Each parameter is a triple of label, type with default, and unit, each closed by a
    // semicolon. "Position;ft0;;" thus has type ft, default 0 and an empty unit.
    constexpr std::u16string_view kChangeover = u"Position;ft0;;Until;ft5;s;Max. voltage;ft0;Volts;Max. current;ft0;A;";
    constexpr std::u16string_view kRotary = u"Position;it1;;Max. voltage;ft0;Volts;Max. current;ft0;A;";
    Verdict verdict;
    for (const ExpectedKind& k : hostsim::expectedKinds()) {
        const std::uint32_t kind = k.kind;
        std::u16string dil;
        // One Boolean per contact, numbered from 1: the first is "Open 1;btfalse;;". The voltage
        // and current triples follow after the last contact.
        for (int i = 1; i <= k.contacts; ++i) dil += u"Open " + hostsim::utf16(std::to_string(i)) + u";btfalse;;";
        dil += u"Max. voltage;ft0;Volts;Max. current;ft0;A;";
        // The view may point into dil, which lives until the end of this round, so expected must
        // not be kept longer. The explicit conversion gives all branches one type and avoids a
        // temporary string.
        const std::u16string_view expected = k.family == Family::Changeover ? kChangeover
                                             : k.family == Family::Dil      ? std::u16string_view(dil)
                                                                            : kRotary;
        const std::string what = "GetValCompo, kind " + std::to_string(kind);
        run.step(what);
        const std::u16string text = askText([&](Slot b, std::size_t n) { host.api().GetValCompo(b, n, kind, 9); });
        verdict.expect(text == expected, what, shown(expected), shown(text));
    }
    return verdict.outcome();
}

// Builds a second record with writeLayout and compares it with the library's byte by byte, so the
// expected layout needs no reading code of its own.
Outcome geometry(CheckRun& run) {
    LibraryHost& host = run.host();
    requireKovask(host);
    Verdict verdict;
    for (const hostsim::Layout& layout : hostsim::expectedLayouts()) {
        const std::string what = "MakeCompo, kind " + std::to_string(layout.kind);
        run.step(what);
        const hostsim::HostArray placed(rec::kSize, 1);
        // The kind has to be in the record before the call, since no argument of MakeCompo carries
        // it.
        hostsim::write<std::uint16_t>(placed.entry(0), rec::kKind, layout.kind);
        (void)host.api().MakeCompo(0, 0, placed.reference(), 0, 0, 0, 9);
        hostsim::HostArray expected(rec::kSize, 1);
        hostsim::write<std::uint16_t>(expected.entry(0), rec::kKind, layout.kind);
        hostsim::writeLayout(expected.entry(0), layout);
        bool same = true;
        // Runs from the width up to the parameter texts, which takes in the size, the point count
        // and also the entries behind the last counted point. The two flag bytes are left out
        // because writeLayout is not the reference for them.
        for (std::size_t b = rec::kWidth; b < rec::kParamTexts; ++b) {
            if (b < rec::kFlags || b >= rec::kFlags + 2) same = same && placed.entry(0)[b] == expected.entry(0)[b];
        }
        verdict.expect(same, what,
                       std::to_string(layout.width) + " x " + std::to_string(layout.height) + " with " +
                           std::to_string(layout.points.size()) + " points as the host draws them",
                       "another size or other points");
    }
    return verdict.outcome();
}

Outcome valueRules(CheckRun& run) {
    LibraryHost& host = run.host();
    requireKovask(host);
    struct Case {
        std::uint32_t kind;
        std::u16string_view typed;
        std::u16string_view kept;
    };
    // Each case changes at most one value, so the rest shows that good values are kept. Position 2
    // of kind 0 becomes 0, and the times -3 and abc become 5. "True" with a capital becomes false
    // while "true" stays. Kind 4 has twelve positions, so 12 is kept and 13 becomes 1; kind 7 has
    // three, so 4 becomes 1. The unknown text xyz at the end stays.
    const Case cases[] = {
        {.kind = 0, .typed = u"2;5;0;0;", .kept = u"0;5;0;0;"},
        {.kind = 0, .typed = u"1;-3;0;0;", .kept = u"1;5;0;0;"},
        {.kind = 1, .typed = u"1;abc;0;0;", .kept = u"1;5;0;0;"},
        {.kind = 3,
         .typed = u"True;true;false;false;false;false;false;false;0;0;",
         .kept = u"false;true;false;false;false;false;false;false;0;0;"},
        {.kind = 4, .typed = u"12;0;0;", .kept = u"12;0;0;"},
        {.kind = 4, .typed = u"13;0;0;", .kept = u"1;0;0;"},
        {.kind = 7, .typed = u"4;0;0;xyz;", .kept = u"1;0;0;xyz;"},
    };
    Verdict verdict;
    for (const Case& c : cases) {
        const std::string what = "CtlValCompo, kind " + std::to_string(c.kind) + ", " + shown(c.typed);
        run.step(what);
        // A fresh buffer for each case, since the check corrects the text in place.
        const hostsim::TextBuffer buffer(5000, c.typed);
        host.api().CtlValCompo(buffer.address(), 5000, c.kind, 9, 0, 0, 0);
        verdict.expect(buffer.text() == c.kept, what, shown(c.kept), shown(buffer.text()));
    }
    return verdict.outcome();
}

// The elements of `kind` holding `values`, as the reference host reads them.
std::vector<Element> elementsOf(LibraryHost& host, std::uint32_t kind, const std::u16string& values) {
    const hostsim::HostArray components(rec::kSize, 1);
    hostsim::write<std::uint16_t>(components.entry(0), rec::kKind, static_cast<std::uint16_t>(kind));
    rec::setParamTexts(components.entry(0), values);
    // Room for 16 elements, the same limit as in the loop that reads them back.
    const hostsim::HostArray elements(el::kSize, 16);
    hostsim::GuardedBlock slot(2);
    hostsim::GuardedBlock counter(2);
    // Both numbers start at zero. The library gets their addresses, and the counter afterwards
    // tells how many elements it made.
    hostsim::write<std::uint16_t>(slot.data(), 0, 0);
    hostsim::write<std::uint16_t>(counter.data(), 0, 0);
    (void)host.api().InitParCompo(0, 0, slot.address(), components.reference(), elements.reference(), 0,
                                  counter.address(), 0, 9, 0, 0);
    std::vector<Element> out;
    // The counter is the library's number, so the second condition keeps the reading inside the
    // array if it counts past 16.
    for (std::uint16_t s = 0; s < hostsim::read<std::uint16_t>(counter.data(), 0) && s < 16; ++s) {
        out.push_back(elementAt(elements.entry(s), s));
    }
    return out;
}

// The rotary switches: position p of circuit c joins the common point 12 + c to point
// c * N + p - 1, the numbers circuits that users drew depend on.
Outcome elements(CheckRun& run) {
    // Checks each kind with its defaults first, for the number, type and Until of its elements.
    // Rotary kinds are then set to every position in turn, to see which points are joined.
    LibraryHost& host = run.host();
    requireKovask(host);
    Verdict verdict;
    for (const ExpectedKind& k : hostsim::expectedKinds()) {
        const std::uint32_t kind = k.kind;
        const std::string what = "InitParCompo with the defaults, kind " + std::to_string(kind);
        run.step(what);
        const std::vector<Element> made = elementsOf(host, kind, host.defaultList(kind));
        const bool rotary = k.family == Family::Rotary;
        // A wrong count fails by itself, and the loop then still runs over the elements there are.
        bool typed = made.size() == k.elements();
        for (const Element& e : made) {
            // A changeover switch has the default 5 of its Until parameter; the other families
            // have no such parameter and get 1.0e37. Comparing the doubles exactly works because
            // neither value is the result of a calculation here.
            const double until = k.family == Family::Changeover ? 5.0 : 1.0e37;
            // The second value of an element is its Until. Rotary elements have type 30000, those
            // of the other two families type 11.
            typed = typed && e.type == (rotary ? 30000 : 11) && e.values[1] == until;
        }
        verdict.expect(
            typed, what,
            std::to_string(k.elements()) + " elements of type " + (rotary ? "30000" : "11") + " with their Until",
            std::to_string(made.size()) + " elements");
        // Zero for the other families, so the loop over positions does not run for them.
        const int positions = rotary ? k.positions : 0;
        for (int p = 1; p <= positions; ++p) {
            const std::string at = "kind " + std::to_string(kind) + " at position " + std::to_string(p);
            run.step("InitParCompo, " + at);
            // Position p with voltage and current 0, in the order of the rotary schema: "2;0;0;"
            // for position 2.
            const std::u16string values = hostsim::utf16(std::to_string(p)) + u";0;0;";
            // Sixteen points in all: 0 to 11 are the switched ones and 12 to 15 the common points
            // of up to four circuits.
            const PointGroups groups = joinedPoints(elementsOf(host, kind, values), 12 + 4).groups;
            PointGroups expected;
            // With two circuits of N = 6, position 2 joins 1 to 12 and 7 to 13. With four circuits
            // of N = 3, position 3 ends with 11 to 15. The groups are compared in this order, by
            // circuit and with the switched point first.
            for (int c = 0; c < k.circuits; ++c) expected.push_back({c * positions + p - 1, 12 + c});
            verdict.expect(groups == expected, at, groupsText(expected), groupsText(groups));
        }
    }
    return verdict.outcome();
}

// Reads back the control type and the number at offset 8 with every switch at position 1.
Outcome controls(CheckRun& run) {
    LibraryHost& host = run.host();
    requireKovask(host);
    Verdict verdict;
    for (const ExpectedKind& k : hostsim::expectedKinds()) {
        const std::uint32_t kind = k.kind;
        const std::int32_t expectedType = k.controlType();
        // The value at offset 8: the position a changeover switch stands at, N for a rotary one.
        const double end = k.family == Family::Rotary ? k.positions : 1;
        // Position 1 is a valid setting for both the changeover and the rotary switches. At this
        // position a changeover switch must give 1, while a rotary one with four positions must
        // give 4.
        const std::string what = "TypeCompoVisual, kind " + std::to_string(kind) + " at position 1";
        run.step(what);
        hostsim::RecordByValue record{};
        hostsim::write<std::uint16_t>(record.bytes, rec::kKind, static_cast<std::uint16_t>(kind));
        // Only the first parameter is set; the others stay empty in the zeroed record.
        rec::setParamText(record.bytes, 0, u"1");
        hostsim::GuardedBlock descriptor(hostsim::descriptor::kSize);
        const std::int32_t type = host.api().TypeCompoVisual(record, descriptor.address(), 0);
        const double value = hostsim::read<double>(descriptor.data(), 8);
        // With type 0 there is no control, so the number read from the descriptor means nothing
        // and is not compared, though a failure would still show it.
        const bool held = type == expectedType && (type == 0 || value == end);
        verdict.expect(held, what,
                       "the control type " + std::to_string(expectedType) +
                           (expectedType == 0 ? "" : " with " + std::to_string(end) + " at offset 8"),
                       "the type " + std::to_string(type) + ", " + std::to_string(value) + " at offset 8");
    }
    return verdict.outcome();
}

const Check kChecks[] = {
    {"kovask.identity",
     "Kovask's identity strings and fixed answers: GetTypOp 2, RInCompo 15, CalCompo true, ChangeCompo and NumChgCompo "
     "false",
     1, identity},
    {"kovask.catalogue", "Kovask's palette in English, for an unknown language and the rotary items in Portuguese", 1,
     catalogue},
    {"kovask.schemas", "the English schemas of the eight switches", 1, schemas},
    {"kovask.geometry", "the symbol sizes and connection points of the eight switches", 1, geometry},
    {"kovask.value-rules", "the position, time and Boolean rules of the value check, and what they put in place", 1,
     valueRules},
    {"kovask.elements", "the elements of every switch, and the points each rotary position joins", 1, elements},
    {"kovask.controls", "the position control of each switch: type 1, none for the DIL switch, type 3 with N", 1,
     controls},
};

}  // namespace

// Like the other groups, a view of a static array; the checks run only when the caller picks them
// from it.
std::span<const Check> kovaskChecks() { return kChecks; }

}  // namespace refhost::validate
