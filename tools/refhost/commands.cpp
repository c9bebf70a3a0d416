#include "refhost/commands.h"

#include <algorithm>

#include "refhost/validate/validate.h"

namespace refhost {
namespace {

std::uint16_t kindOf(Session& s, const Options& o) { return parseKind(o.positional[0], s.kindCount()); }
std::string valuesOf(const Options& o) { return o.positional.size() > 1 ? o.positional[1] : ""; }

Report identity(Session& s, const Options&) { return identityReport(s); }
Report catalogue(Session& s, const Options& o) { return catalogueReport(s, o.language); }
Report place(Session& s, const Options& o) { return placeReport(s, kindOf(s, o), o.language); }
Report schema(Session& s, const Options& o) { return schemaReport(s, kindOf(s, o), o.language); }
Report check(Session& s, const Options& o) { return checkReport(s, kindOf(s, o), valuesOf(o), o.language); }
Report expand(Session& s, const Options& o) {
    return expandReport(s, kindOf(s, o), valuesOf(o), o.counter, o.slot, o.language);
}
Report control(Session& s, const Options& o) { return controlReport(s, kindOf(s, o), valuesOf(o), o.language); }
Report truth(Session& s, const Options& o) { return truthReport(s, kindOf(s, o), o.language, o.all); }

// What every command with a session takes, and the value-text library for those that read values.
constexpr OptionSet kSession{Option::json, Option::lang, Option::dll};
constexpr OptionSet kReading = kSession | OptionSet{Option::valueText};

constexpr OptionSet kValidate{Option::dll,       Option::valueText, Option::strictness, Option::onlyFailed,
                              Option::include,   Option::exclude,   Option::json,       Option::log,
                              Option::list,      Option::timeLimit, Option::seed,       Option::repeat,
                              Option::inProcess, Option::runCheck,  Option::result,     Option::probeInputs};

constexpr char kValidateDetails[] =
    "Checks a component library of this host against the contract every such library keeps: its exports and "
    "their calling convention, the palette, every item's geometry, schema, values, expansion and control, the "
    "capacities of its texts, its errors and its lock, several threads at once; and, when the library names "
    "itself Kovask, Kovask's own answers. Each check runs in a process of its own. Both libraries are tried "
    "before any check: a file that is no 32-bit DLL, cannot be loaded or lacks its functions stops the run with "
    "one line.";

// A row: name, arguments, summary, details, example, positional arguments required and optional,
// needs, the options it takes and those it requires, and its body.
constexpr Command kCommands[] = {
    {"demo",
     "",
     "the road of a rotary switch, a changeover and the DIL switch from palette to solver",
     nullptr,
     "refhost demo --lang 12",
     0,
     0,
     Needs::readingValues,
     kReading,
     {},
     demoReport,
     nullptr},
    {"identity",
     "",
     "the five identity strings, GetTypOp and RInCompo",
     nullptr,
     "refhost identity",
     0,
     0,
     Needs::session,
     kSession,
     {},
     identity,
     nullptr},
    {"catalogue",
     "",
     "the palette page, its items and icons, and the PrintCompo listing line by line",
     nullptr,
     "refhost catalogue --lang 22",
     0,
     0,
     Needs::session,
     kSession,
     {},
     catalogue,
     nullptr},
    {"place",
     "KIND",
     "the record after MakeCompo: name, flag bit, symbol size, connection points",
     nullptr,
     "refhost place 4",
     1,
     0,
     Needs::session,
     kSession,
     {},
     place,
     nullptr},
    {"schema",
     "KIND",
     "the parameter schema, raw and as a table of label, type, default and unit",
     nullptr,
     "refhost schema 3 --lang 17",
     1,
     0,
     Needs::session,
     kSession,
     {},
     schema,
     nullptr},
    {"check",
     "KIND \"VALUES\"",
     "CtlValCompo on a value list: before and after, value by value, with the rule each met or failed",
     nullptr,
     "refhost check 0 \"2;-3;12V;abc;\"",
     2,
     0,
     Needs::readingValues,
     kReading,
     {},
     check,
     nullptr},
    {"expand",
     "KIND [\"VALUES\"]",
     "InitParCompo on a placed component holding VALUES (default: the schema's defaults): the elements",
     nullptr,
     "refhost expand 4 \"3;12;0.5;\" --counter 100 --slot 7",
     1,
     1,
     Needs::readingValues,
     kReading | OptionSet{Option::counter, Option::slot},
     {},
     expand,
     nullptr},
    {"control",
     "KIND [\"VALUES\"]",
     "the position-control descriptor TypeCompoVisual writes",
     nullptr,
     "refhost control 5 --lang 10",
     1,
     1,
     Needs::session,
     kSession,
     {},
     control,
     nullptr},
    {"truth",
     "KIND",
     "for every setting, the connection points the expanded elements join, and what each point is for",
     nullptr,
     "refhost truth 6",
     1,
     0,
     Needs::readingValues,
     kReading | OptionSet{Option::all},
     {},
     truth,
     nullptr},
    {"symbols",
     "",
     "every bitmap as PNG: icons as they are, symbols x8 with numbered connection points",
     nullptr,
     "refhost symbols --out symbols",
     0,
     0,
     Needs::session,
     kSession | OptionSet{Option::out},
     {Option::out},
     symbolsReport,
     nullptr},
    {"datasheet",
     "",
     "a static HTML page of the palette: symbols, parameters and truth tables",
     nullptr,
     "refhost datasheet --lang 12 --out sheet --valuetext \"C:\\Program Files\\Sim\\pelmorad.dll\"",
     0,
     0,
     Needs::readingValues,
     kReading | OptionSet{Option::out},
     {Option::out},
     datasheetReport,
     nullptr},
    {"validate",
     "",
     "checks any component library of this host, each check in a process of its own",
     kValidateDetails,
     "refhost validate --valuetext \"C:\\Program Files\\Sim\\pelmorad.dll\" --log validate.txt",
     0,
     0,
     Needs::nothing,
     kValidate,
     {},
     nullptr,
     validate::validateMain},
};

// --valuetext is taken where the session reads values, and not where it reads none.
constexpr bool valueTextFits(const Command& c) {
    return c.needs == Needs::nothing || c.takes.has(Option::valueText) == (c.needs == Needs::readingValues);
}
static_assert(std::ranges::all_of(kCommands, valueTextFits), "--valuetext where a command reads values");

}  // namespace

std::span<const Command> commands() { return kCommands; }

const Command* findCommand(const std::string& name) {
    for (const Command& c : kCommands) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

}  // namespace refhost
