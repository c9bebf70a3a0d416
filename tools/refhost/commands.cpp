/*
 * Holds the constant table of commands and the small adapters that give the report functions the
 * one signature the table asks for. A row leads either to a report body, which gets a session and
 * the parsed options, or to a body that gets the options alone. The adapters turn positional
 * arguments into a kind and a value list, so they count on the row's required number being met
 * before they run. The table is fixed at compile time, where its rows are also checked, and
 * callers reach it whole as a span or one row at a time by name.
 */
#include "refhost/commands.h"

#include <algorithm>

#include "refhost/compare/compare.h"
#include "refhost/validate/validate.h"

namespace refhost {
namespace {

// Reads the first positional argument without looking whether it is there: a row whose body calls
// this must have required at 1 or more. The upper limit for the kind comes from the library in the
// session.
std::uint16_t kindOf(Session& s, const Options& o) { return parseKind(o.positional[0], s.kindCount()); }
// The fallback is for expand and control, whose second argument is optional; check requires two,
// so it always hands over what the user typed.
std::string valuesOf(const Options& o) { return o.positional.size() > 1 ? o.positional[1] : ""; }

// The options stay unnamed: Command::report fixes the signature, while identityReport takes the
// session alone.
Report identity(Session& s, const Options&) { return identityReport(s); }
Report catalogue(Session& s, const Options& o) { return catalogueReport(s, o.language); }
Report place(Session& s, const Options& o) { return placeReport(s, kindOf(s, o), o.language); }
Report schema(Session& s, const Options& o) { return schemaReport(s, kindOf(s, o), o.language); }
Report check(Session& s, const Options& o) { return checkReport(s, kindOf(s, o), valuesOf(o), o.language); }
// Counter and slot are passed on here alone, and the expand row is the one that adds both to its
// options.
Report expand(Session& s, const Options& o) {
    return expandReport(s, kindOf(s, o), valuesOf(o), o.counter, o.slot, o.language);
}
Report control(Session& s, const Options& o) { return controlReport(s, kindOf(s, o), valuesOf(o), o.language); }
// The flag for all comes from an option that only the truth row adds to its set.
Report truth(Session& s, const Options& o) { return truthReport(s, kindOf(s, o), o.language, o.all); }

// What every command with a session takes, and the value-text library for those that read values.
constexpr OptionSet kSession{Option::json, Option::lang, Option::dll};
// Built on kSession, so an option added there reaches the reading commands too.
constexpr OptionSet kReading = kSession | OptionSet{Option::valueText};

// Written out in full, not built on kSession, because that set holds --lang and this one does not.
constexpr OptionSet kValidate{
    Option::dll,    Option::valueText, Option::strictness, Option::onlyFailed, Option::include,    Option::exclude,
    Option::json,   Option::log,       Option::junit,      Option::list,       Option::timeLimit,  Option::seed,
    Option::repeat, Option::inProcess, Option::runCheck,   Option::result,     Option::probeInputs};

// The pieces join into one string, so each piece but the last ends in a space to keep the words
// apart.
constexpr char kValidateDetails[] =
    "Checks a component library of this host against the contract every such library keeps: its exports and "
    "their calling convention, the palette, every item's geometry, schema, values, expansion and control, the "
    "capacities of its texts, its errors and its lock, several threads at once; and, when the library names "
    "itself Kovask, Kovask's own answers. Each check runs in a process of its own. Both libraries are tried "
    "before any check: a file that is no 32-bit DLL, cannot be loaded or lacks its functions stops the run with "
    "one line.";

// What is said of a crash or a hang rests on GroupAsking::finish in compare/asking.cpp, which
// records it as the answer of the question being asked and goes on from the next one; a change
// there changes this text too.
constexpr char kSnapshotDetails[] =
    "Asks the library, each group of questions in a process of its own, for its identity, its small answers, the "
    "catalogue and listing in every language and in codes it has not, every bitmap (its size and a hash of its "
    "pixels), and for every kind in every language its record, points, schema, value checks, expansion and "
    "control, the errors of bad inputs and the reports; a crash or a hang becomes the answer of the question "
    "asked. The same library gives the same file on every machine.";

constexpr char kCompareDetails[] =
    "Asks both (a library through a snapshot of its own, taken now) and reports every answer that differs, "
    "grouped by kind and call, a change said once for every language and case it holds in.";

// The fields of a row must stand in the order Command declares them, and those left out keep their
// defaults. A row with Needs::nothing sets alone, the others set report. Positional arguments
// range from required to required plus optional: expand, with 1 and 1, takes one or two. An option
// in requiredOptions also stands in takes, as Option::out does for symbols.
constexpr Command kCommands[] = {
    {.name = "demo",
     .summary = "the road of a rotary switch, a changeover and the DIL switch from palette to solver",
     .example = "refhost demo --lang 12",
     .needs = Needs::readingValues,
     .takes = kReading,
     .report = demoReport},
    {.name = "identity",
     .summary = "the five identity strings, GetTypOp and RInCompo",
     .example = "refhost identity",
     .needs = Needs::session,
     .takes = kSession,
     .report = identity},
    {.name = "catalogue",
     .summary = "the palette page, its items and icons, and the PrintCompo listing line by line",
     .example = "refhost catalogue --lang 22",
     .needs = Needs::session,
     .takes = kSession,
     .report = catalogue},
    {.name = "place",
     .arguments = "KIND",
     .summary = "the record after MakeCompo: name, flag bit, symbol size, connection points",
     .example = "refhost place 4",
     .required = 1,
     .needs = Needs::session,
     .takes = kSession,
     .report = place},
    {.name = "schema",
     .arguments = "KIND",
     .summary = "the parameter schema, raw and as a table of label, type, default and unit",
     .example = "refhost schema 3 --lang 17",
     .required = 1,
     .needs = Needs::session,
     .takes = kSession,
     .report = schema},
    {.name = "check",
     .arguments = "KIND \"VALUES\"",
     .summary = "CtlValCompo on a value list: before and after, value by value, with the rule each met or failed",
     .example = "refhost check 0 \"2;-3;12V;abc;\"",
     .required = 2,
     .needs = Needs::readingValues,
     .takes = kReading,
     .report = check},
    {.name = "expand",
     .arguments = "KIND [\"VALUES\"]",
     .summary = "InitParCompo on a placed component holding VALUES (default: the schema's defaults): the elements",
     .example = "refhost expand 4 \"3;12;0.5;\" --counter 100 --slot 7",
     .required = 1,
     .optional = 1,
     .needs = Needs::readingValues,
     .takes = kReading | OptionSet{Option::counter, Option::slot},
     .report = expand},
    {.name = "control",
     .arguments = "KIND [\"VALUES\"]",
     .summary = "the position-control descriptor TypeCompoVisual writes",
     .example = "refhost control 5 --lang 10",
     .required = 1,
     .optional = 1,
     .needs = Needs::session,
     .takes = kSession,
     .report = control},
    {.name = "truth",
     .arguments = "KIND",
     .summary = "for every setting, the connection points the expanded elements join, and what each point is for",
     .example = "refhost truth 6",
     .required = 1,
     .needs = Needs::readingValues,
     .takes = kReading | OptionSet{Option::all},
     .report = truth},
    {.name = "symbols",
     .summary = "every bitmap as PNG: icons as they are, symbols x8 with numbered connection points",
     .example = "refhost symbols --out symbols",
     .needs = Needs::session,
     .takes = kSession | OptionSet{Option::out},
     .requiredOptions = {Option::out},
     .report = symbolsReport},
    {.name = "datasheet",
     .summary = "a static HTML page of the palette: symbols, parameters and truth tables",
     .example = "refhost datasheet --lang 12 --out sheet --valuetext \"C:\\Program Files\\Sim\\pelmorad.dll\"",
     .needs = Needs::readingValues,
     .takes = kReading | OptionSet{Option::out},
     .requiredOptions = {Option::out},
     .report = datasheetReport},
    {.name = "validate",
     .summary = "checks any component library of this host, each check in a process of its own",
     .details = kValidateDetails,
     .example = "refhost validate --dll MyParts.dll --valuetext \"C:\\Program Files\\Sim\\pelmorad.dll\" "
                "--log validate.txt",
     .needs = Needs::nothing,
     .takes = kValidate,
     .alone = validate::validateMain},
    {.name = "snapshot",
     .summary = "everything a host can observe of a library, asked the same way every time, into one JSON file",
     .details = kSnapshotDetails,
     .example = "refhost snapshot --dll Kovask.dll --out kovask-16.0.0.json",
     .needs = Needs::nothing,
     .takes = {Option::dll, Option::valueText, Option::out, Option::timeLimit, Option::ask, Option::result},
     .requiredOptions = {Option::out},
     .alone = compare::snapshotMain},
    {.name = "compare",
     .arguments = "OLD NEW",
     .summary = "what changed between two builds of a library, answer by answer (each a library or a snapshot)",
     .details = kCompareDetails,
     .example = "refhost compare kovask-16.0.0.json Kovask.dll",
     .required = 2,
     .needs = Needs::nothing,
     .takes = {Option::valueText, Option::json, Option::timeLimit},
     .alone = compare::compareMain},
};

// --valuetext is taken where the session reads values, and not where it reads none.
constexpr bool valueTextFits(const Command& c) {
    // A row that needs nothing passes whatever it takes, since its body makes its own hosts:
    // compare takes --valuetext so. For the rest the two sides must agree: demo gives true and
    // true, place gives false and false, but a session row taking kReading would give true and
    // false and fail.
    return c.needs == Needs::nothing || c.takes.has(Option::valueText) == (c.needs == Needs::readingValues);
}
// Checked while compiling, so a row whose needs and options disagree stops the build.
static_assert(std::ranges::all_of(kCommands, valueTextFits), "--valuetext where a command reads values");

}  // namespace

// The span looks into a static array, so it stays valid for the whole run.
std::span<const Command> commands() { return kCommands; }

// The pointer leads into the static table, so the caller keeps it as long as it likes and never
// frees it.
const Command* findCommand(const std::string& name) {
    for (const Command& c : kCommands) {
        // Compares the text, not the pointers, exactly and with case: "check" finds its row,
        // "Check" and "chec" find none.
        if (name == c.name) return &c;
    }
    return nullptr;
}

}  // namespace refhost
