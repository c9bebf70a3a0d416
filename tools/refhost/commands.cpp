#include "refhost/commands.h"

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
    return expandReport(s, kindOf(s, o), valuesOf(o), o.counter.value_or(0), o.slot.value_or(0), o.language);
}
Report control(Session& s, const Options& o) { return controlReport(s, kindOf(s, o), valuesOf(o), o.language); }
Report truth(Session& s, const Options& o) { return truthReport(s, kindOf(s, o), o.language, o.all); }

const Command kCommands[] = {
    {"demo", "[--lang L]", "the road of a rotary switch, a changeover and the DIL switch from palette to solver",
     "refhost demo --lang 12", 0, 0, demoReport},
    {"identity", "", "the five identity strings, GetTypOp and RInCompo", "refhost identity", 0, 0, identity},
    {"catalogue", "[--lang L]", "the palette page, its items and icons, and the PrintCompo listing line by line",
     "refhost catalogue --lang 22", 0, 0, catalogue},
    {"place", "KIND [--lang L]", "the record after MakeCompo: name, flag bit, symbol size, connection points",
     "refhost place 4", 1, 0, place},
    {"schema", "KIND [--lang L]", "the parameter schema, raw and as a table of label, type, default and unit",
     "refhost schema 3 --lang 17", 1, 0, schema},
    {"check", "KIND \"VALUES\" [--lang L]",
     "CtlValCompo on a value list: before and after, value by value, with the rule each met or failed",
     "refhost check 0 \"2;-3;12V;abc;\"", 2, 0, check},
    {"expand", "KIND [\"VALUES\"] [--counter C] [--slot S] [--lang L]",
     "InitParCompo on a placed component holding VALUES (default: the schema's defaults): the elements",
     "refhost expand 4 \"3;12;0.5;\" --counter 100 --slot 7", 1, 1, expand},
    {"control", "KIND [\"VALUES\"] [--lang L]", "the position-control descriptor TypeCompoVisual writes",
     "refhost control 5 --lang 10", 1, 1, control},
    {"truth", "KIND [--all] [--lang L]",
     "for every setting, the connection points the expanded elements join, and what each point is for",
     "refhost truth 6", 1, 0, truth},
    {"symbols", "--out DIR", "every bitmap as PNG: icons as they are, symbols x8 with numbered connection points",
     "refhost symbols --out symbols", 0, 0, symbolsReport},
    {"datasheet", "--out DIR [--lang L]", "a static HTML page of the palette: symbols, parameters and truth tables",
     "refhost datasheet --out sheet", 0, 0, datasheetReport},
};

}  // namespace

std::span<const Command> commands() { return kCommands; }

}  // namespace refhost
