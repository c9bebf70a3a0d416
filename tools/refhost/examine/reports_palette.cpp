// Attaching, identity, the palette (catalogue, icons, listing), placing and the control.
#include <cstdio>

#include "hostsim/text_conversion.h"
#include "refhost/examine/reports.h"
#include "refhost/output/text_table.h"

namespace refhost {
namespace {

// The digits are a minimum width: 0x80 with 4 digits gives "0x0080", and a longer value is not
// cut. The widest 64-bit value needs 19 characters with its prefix and NUL, which fits the buffer.
// The cast makes the argument match the llX format on platforms where std::uint64_t is another
// type.
std::string hex(std::uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// An empty optional stands for a field the plug-in did not write. Showing it as a word keeps it
// apart from a field written as 0; optionalJson keeps the same difference with null.
std::string optionalNumber(const std::optional<double>& value) { return value ? number(*value) : "(untouched)"; }

Json optionalJson(const std::optional<double>& value) { return value ? Json(*value) : Json(); }

}  // namespace

// Each library entry goes into the table and the JSON in the same pass, in the order of the
// session's table, so the entry number in the text is the index in the JSON array.
Report attachReport(Session& session, std::uint16_t language) {
    Report r;
    Table table({"entry", "LibraryName", "ModuleHandle"});
    Json entries = Json::array();
    for (std::size_t i = 0; i < session.libraryTable().size(); ++i) {
        const auto& entry = session.libraryTable()[i];
        table.row({std::to_string(i), hostsim::utf8(entry.name), hex(entry.handle, 8)});
        entries.push(Json::object().set("name", hostsim::utf8(entry.name)).set("handle", Json(entry.handle)));
    }
    r.text = field("plug-in", session.pluginPath()) + field("host window", hex(session.windowHandle(), 8)) +
             field("language", languageText(language)) + "  PElectro got the host's library table:\n" + table.render(4);
    // The reports are fetched once and kept, because the text, the check for an empty list and the
    // JSON all have to work on the same list.
    const std::vector<std::string> reports = session.takeReports();
    for (const std::string& report : reports) r.text += "  host window was shown: " + quoted(report) + "\n";
    if (reports.empty()) r.text += "  the host window was shown nothing: the value-text library was found\n";
    r.json.set("plugin", session.pluginPath()).set("language", languageJson(language)).set("libraryTable", entries);
    r.json.set("reports", reportsJson(reports));
    return r;
}

Report identityReport(Session& session) {
    const Identity id = session.identity();
    struct Role {
        const char* text;
        const char* key;
        std::string IdentityStrings::*string;
    };
    // The order of the rows is the pair number in the table: the description is pair 1, the
    // library name pair 5. The loop below takes both the text and the JSON from these rows, so a
    // role added here appears in both.
    static const Role kRoles[] = {{"description", "description", &IdentityStrings::description},
                                  {"author", "author", &IdentityStrings::author},
                                  {"version", "version", &IdentityStrings::version},
                                  {"web address", "webAddress", &IdentityStrings::webAddress},
                                  {"library name", "libraryName", &IdentityStrings::libraryName}};
    Report r;
    Table table({"pair", "role", "text"});
    Json texts = Json::object();
    for (std::size_t i = 0; i < std::size(kRoles); ++i) {
        // The member pointer picks the string out of id.texts; indexing and member access bind
        // tighter than the pointer operator, so no parentheses are needed.
        const std::string& text = id.texts.*kRoles[i].string;
        table.row({std::to_string(i + 1), kRoles[i].text, quoted(text)});
        texts.set(kRoles[i].key, text);
    }
    r.text =
        table.render() + field("GetTypOp", std::to_string(id.typOp)) + field("RInCompo", std::to_string(id.rInCompo));
    r.json.set("texts", texts).set("getTypOp", id.typOp).set("rInCompo", Json(id.rInCompo));
    return r;
}

namespace {

// The page and item entries of the catalogue text, each with its icon.
void describeEntries(Session& session, const std::string& catalogue, Report& r) {
    // Three numberings meet in this function. Entry 0 is the page, and the items after it have
    // kind e - 1, while icon resources count from 1. Entry 3 is therefore kind 2 with the icon
    // IMAG4.
    Table entries({"entry", "kind", "letter", "name", "icon"});
    Json items = Json::array();
    const std::vector<std::string> list = splitEntries(catalogue);
    for (std::size_t e = 0; e < list.size(); ++e) {
        // The icon is asked for by entry number, not by kind, so the page has its turn as well. An
        // entry without an icon keeps its resource name in the table, as in "IMAG4 none", and gets
        // null in the JSON.
        const auto icon = session.paletteIcon(static_cast<std::int32_t>(e));
        const std::string name = "IMAG" + std::to_string(e + 1);
        const std::string size = icon ? std::to_string(icon->width) + "x" + std::to_string(icon->height) : "none";
        entries.row({std::to_string(e), e == 0 ? "page" : std::to_string(e - 1), entryLetter(list[e]),
                     entryName(list[e]), name + " " + size});
        const Json iconJson =
            icon ? Json::object().set("resource", name).set("width", icon->width).set("height", icon->height) : Json();
        // The page has no kind, hence the null. The text is given with its closing ";", as an
        // entry stands in the catalogue.
        items.push(Json::object()
                       .set("entry", Json(static_cast<unsigned>(e)))
                       .set("kind", e == 0 ? Json() : Json(static_cast<unsigned>(e - 1)))
                       .set("text", list[e] + ";")
                       .set("name", entryName(list[e]))
                       .set("icon", iconJson));
    }
    r.text += entries.render();
    r.json.set("entries", items);
}

// PrintCompo asked for every line until it sets its end flag.
void describeListing(Session& session, std::uint16_t language, Report& r) {
    r.text += "\n  PrintCompo, line by line:\n";
    Table lines({"line", "text", "first", "second", "end"});
    Json listing = Json::array();
    for (const ListingLine& line : session.listing(language)) {
        // A line that raised has no text or numbers worth a cell, so the exception takes the text
        // column and the rest stay blank. Its end flag is null in the JSON for the same reason.
        if (line.raised) {
            lines.row({std::to_string(line.index), "raised the " + raisedName(*line.raised), "", "", ""});
        } else {
            // A buffer left alone and an empty text written into it are different outcomes: the
            // first shows as "(untouched)", the second as a quoted empty string.
            lines.row({std::to_string(line.index), line.bufferWritten ? quoted(line.text) : "(untouched)",
                       optionalNumber(line.first), optionalNumber(line.second), std::to_string(line.endFlag)});
        }
        listing.push(Json::object()
                         .set("line", Json(line.index))
                         .set("text", line.bufferWritten ? Json(line.text) : Json())
                         .set("first", optionalJson(line.first))
                         .set("second", optionalJson(line.second))
                         .set("endFlag", line.raised ? Json() : Json(static_cast<unsigned>(line.endFlag)))
                         .set("raised", raisedJson(line.raised)));
    }
    r.text += lines.render();
    r.json.set("listing", listing);
}

}  // namespace

Report catalogueReport(Session& session, std::uint16_t language) {
    Report r;
    std::optional<std::uint32_t> raised;
    std::string problem;
    // The call reports through its last two arguments as well: raised is set if the plug-in
    // raised, and problem describes a text that could not be parsed. Both must be looked at after
    // it, in that order.
    const std::string catalogue = session.catalogue(language, raised, problem);
    r.text = field("language", languageText(language));
    r.json.set("language", languageJson(language)).set("raw", raised ? Json() : Json(catalogue));
    r.json.set("raised", raisedJson(raised));
    // After a raise there is no catalogue to split, so the plug-in is not asked for icons or
    // listing lines. Both keys are still set, to null, so a reader of the JSON finds the same keys
    // in either case.
    if (raised) {
        r.text += raisedLine(*raised);
        r.json.set("entries", Json()).set("listing", Json());
        return r;
    }
    r.text += "  GetCompo wrote:\n" + quotedText(catalogue, 4) + "\n";
    // A parse problem does not stop the report. The entries are split again from the raw text
    // below, which lets one see which of them came through.
    if (!problem.empty()) r.text += "  It does not parse: " + problem + ".\n";
    describeEntries(session, catalogue, r);
    describeListing(session, language, r);
    return r;
}

Report placeReport(Session& session, std::uint16_t kind, std::uint16_t language) {
    const Placed placed = session.place(kind, language);
    Report r;
    std::string nameUnits;
    // Each unit is converted by itself so that its place in the field stays visible, including
    // whatever stands behind the first NUL. A name "AB" in a field otherwise filled with NULs
    // reads "AB" followed by eight dots.
    for (const char16_t unit : placed.name) nameUnits += unit == u'\0' ? "." : hostsim::utf8(std::u16string(1, unit));
    // If the field has no NUL, find gives npos and substr takes all the units, so a name that
    // fills the field is kept whole.
    const std::u16string name = placed.name.substr(0, placed.name.find(u'\0'));
    // The mask 0x80 is bit 7: 0x0081 has it and 0x0001 does not. Both flag words are printed in
    // full beside the verdict, so the other bits can be compared too.
    const bool bit7 = (placed.flagsAfter & 0x80) != 0;
    r.text = field("language", languageText(language));
    // The fields below are printed after a raise as well, and then show the component as the call
    // left it.
    if (placed.raised) r.text += raisedLine(*placed.raised);
    r.text += field("MakeCompo result", placed.raised        ? "none (raised)"
                                        : placed.result != 0 ? "true"
                                                             : "false") +
              field("Name", quoted(hostsim::utf8(name)) + "  (all ten units: " + nameUnits + ", . is NUL)") +
              field("Flags", hex(placed.flagsBefore, 4) + " -> " + hex(placed.flagsAfter, 4) +
                                 (bit7 ? "  (bit 7 set, the host's bits kept)" : "  (bit 7 not set)")) +
              field("symbol size", std::to_string(placed.width) + " x " + std::to_string(placed.height)) +
              field("points", std::to_string(placed.points.size()));
    Table points({"point", "x", "y", "edge"});
    Json list = Json::array();
    for (const Point& p : placed.points) {
        // The edge follows from the point's place within the symbol, so width and height go along
        // with each point, here and in the JSON.
        points.row({std::to_string(p.number), std::to_string(p.x), std::to_string(p.y),
                    edgeOf(p, placed.width, placed.height)});
        list.push(pointJson(p, placed.width, placed.height));
    }
    r.text += "\n" + points.render();
    r.json.set("kind", kind).set("language", languageJson(language)).set("raised", raisedJson(placed.raised));
    r.json.set("result", resultJson(placed.result, placed.raised)).set("name", hostsim::utf8(name));
    r.json.set("flagsBefore", placed.flagsBefore).set("flagsAfter", placed.flagsAfter).set("flagBit7", bit7);
    r.json.set("width", placed.width).set("height", placed.height);
    r.json.set("pointCount", Json(static_cast<unsigned>(placed.points.size()))).set("points", list);
    return r;
}

namespace {

std::string shown(const std::optional<double>& value) { return optionalNumber(value); }
// std::to_string promotes a narrow type to int, so a byte holding 65 prints as 65 and not as a
// letter.
template <class T>
std::string shownInteger(const std::optional<T>& value) {
    return value ? std::to_string(*value) : "(untouched)";
}
// std::int64_t holds every value of a 32-bit or narrower type, signed or not, so a colour with its
// top bit set does not turn negative.
template <class T>
Json integerJson(const std::optional<T>& value) {
    return value ? Json(static_cast<std::int64_t>(*value)) : Json();
}

// The descriptor field by field, as a table and as JSON; offset 8 is the position for a
// changeover control and the number of positions for a rotary one.
void describeDescriptor(const Control& c, Report& r) {
    Table table({"offset", "field", "value"});
    table.row({"0", "low (double)", shown(c.low)});
    // The same eight bytes have two meanings, chosen by c.type. The table calls them a position
    // for each type but 3. The JSON is stricter: type 1 fills "position", type 3 fills
    // "positions", and for another type both are null.
    table.row({"8", c.type == 3 ? "positions N (double)" : "position (double)", shown(c.value)});
    // Only the exact value 0x00FFFFFF is marked as white; with anything in the top byte it is
    // shown as a plain number.
    table.row(
        {"16", "colour", c.colour ? hex(*c.colour, 8) + (*c.colour == 0x00FFFFFF ? " (white)" : "") : "(untouched)"});
    table.row({"24", "step (double)", shown(c.step)});
    table.row({"32", "16-bit value", shownInteger(c.style)});
    table.row({"34", "byte", shownInteger(c.byte34)});
    table.row({"36", "label", c.label ? quoted(*c.label) : "(untouched)"});
    table.row({"98", "byte", shownInteger(c.byte98)});
    r.text += "\n" + table.render();
    r.json.set("low", optionalJson(c.low)).set("position", c.type == 1 ? optionalJson(c.value) : Json());
    r.json.set("positions", c.type == 3 ? optionalJson(c.value) : Json()).set("colour", integerJson(c.colour));
    r.json.set("step", optionalJson(c.step)).set("style", integerJson(c.style)).set("byte34", integerJson(c.byte34));
    r.json.set("label", c.label ? Json(*c.label) : Json()).set("byte98", integerJson(c.byte98));
}

}  // namespace

Report controlReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t language) {
    // This takes the session, so it runs ahead of place; the rule below leaves no room for it
    // between place and control.
    const std::vector<std::string> texts = paramTextsFor(session, kind, values);
    // The host places the component first; that is also where the label's language is
    // stored, so nothing that stores another may come between.
    session.place(kind, language);
    // The control is given the first parameter text alone, and an empty one when the kind has
    // none. The JSON still holds it in an array, so the key has the same shape as in the expansion
    // report.
    const std::string first = texts.empty() ? "" : texts[0];
    const Control c = session.control(kind, first);
    Report r;
    Json paramTexts = Json::array();
    paramTexts.push(first);
    r.json.set("kind", kind).set("language", languageJson(language)).set("paramTexts", paramTexts);
    r.json.set("controlType", c.raised ? Json() : Json(c.type)).set("raised", raisedJson(c.raised));
    r.text = field("language", languageText(language)) + field("ParamTexts[0]", quoted(first));
    if (c.raised) {
        r.text += raisedLine(*c.raised);
    } else {
        // Types 0 to 3 index this list, and the range check gives "?" for anything else. The blank
        // entry keeps type 3 in its place.
        static const char* const kMeaning[] = {"no control", "changeover position", "", "rotary position"};
        const char* meaning = c.type >= 0 && c.type <= 3 ? kMeaning[c.type] : "?";
        r.text += field("TypeCompoVisual", std::to_string(c.type) + " (" + meaning + ")");
    }
    // The descriptor is shown after a raise too: fields that were filled by then have their
    // values, the others read "(untouched)".
    describeDescriptor(c, r);
    return r;
}

}  // namespace refhost
