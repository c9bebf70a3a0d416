// Attaching, identity, the palette (catalogue, icons, listing), placing and the control.
#include <cstdio>

#include "reports.h"
#include "text_table.h"

namespace refhost {
namespace {

// `digits` is a minimum, filled up with zeros: 0x80 with 4 digits gives "0x0080", and a longer
// value is not cut. Sixteen digits, the most a 64-bit value needs, fit the buffer with the prefix
// and the NUL.
std::string hex(std::uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// An empty optional is a field the plug-in left alone; it must not look like a 0 it wrote.
// optionalJson shows the same case as null.
std::string optionalNumber(const std::optional<double>& value) { return value ? number(*value) : "(not written)"; }

Json optionalJson(const std::optional<double>& value) { return value ? Json(*value) : Json(); }

}  // namespace

Report attachReport(Session& session, std::uint16_t language) {
    Report r;
    Table table({"entry", "LibraryName", "ModuleHandle"});
    Json entries = Json::array();
    for (std::size_t i = 0; i < session.libraryTable().size(); ++i) {
        const auto& entry = session.libraryTable()[i];
        table.row({std::to_string(i), host::utf8(entry.name), hex(entry.handle, 8)});
        // The handle is a plain number in the JSON and hexadecimal in the text.
        entries.push(Json::object().set("name", host::utf8(entry.name)).set("handle", Json(entry.handle)));
    }
    r.text = field("plug-in", session.pluginPath()) + field("host window", hex(session.windowHandle(), 8)) +
             field("language", std::to_string(language)) + "  PElectro got the host's library table:\n" +
             table.render(4);
    // Kept in a local list, as the text and the JSON both go through it.
    const std::vector<std::string> reports = session.takeReports();
    for (const std::string& report : reports) r.text += "  host window was shown: " + quoted(report) + "\n";
    if (reports.empty()) r.text += "  the host window was shown nothing: the value-text library was found\n";
    r.json.set("plugin", session.pluginPath()).set("language", language).set("libraryTable", entries);
    Json shown = Json::array();
    for (const std::string& report : reports) shown.push(report);
    r.json.set("reports", shown);
    return r;
}

Report identityReport(Session& session) {
    const Identity id = session.identity();
    // Matched to the texts by position, so there must be a role here for every text the identity
    // holds.
    static const char* const kRoles[] = {"description", "author", "version", "web address", "library name"};
    Report r;
    Table table({"pair", "role", "text"});
    Json texts = Json::array();
    for (std::size_t i = 0; i < id.texts.size(); ++i) {
        // The pairs are counted from 1, the array from 0.
        table.row({std::to_string(i + 1), kRoles[i], quoted(id.texts[i])});
        texts.push(id.texts[i]);
    }
    r.text =
        table.render() + field("GetTypOp", std::to_string(id.typOp)) + field("RInCompo", std::to_string(id.rInCompo));
    r.json.set("identity", texts).set("getTypOp", id.typOp).set("rInCompo", Json(id.rInCompo));
    return r;
}

Report catalogueReport(Session& session, std::uint16_t language) {
    Report r;
    std::optional<std::uint32_t> raised;
    const std::string catalogue = session.catalogue(language, raised);
    // `raised` is filled by the call above. After an error there is no catalogue to split, so
    // neither the icons nor the listing are asked for.
    if (raised) return raisedReport(*raised);
    r.text = "  GetCompo wrote:\n    " + quoted(catalogue) + "\n\n";
    Table entries({"entry", "kind", "letter", "name", "icon"});
    Json items = Json::array();
    const std::vector<std::string> list = splitValues(catalogue);
    for (std::size_t e = 0; e < list.size(); ++e) {
        // The icon goes by the entry's own index, the page at 0 included; an entry without one
        // still gets its row, with "none".
        const auto icon = session.paletteIcon(static_cast<std::int32_t>(e));
        const std::string size = icon ? std::to_string(icon->width) + "x" + std::to_string(icon->height) : "none";
        // The page comes first, so a kind is one less than its entry: entry 3 is kind 2, and its
        // icon is named IMAG4.
        const std::string kind = e == 0 ? "page" : std::to_string(e - 1);
        entries.row({std::to_string(e), kind, list[e].substr(0, 1), entryName(list[e]),
                     "IMAG" + std::to_string(e + 1) + " " + size});
        Json item = Json::object().set("entry", Json(static_cast<unsigned>(e))).set("text", list[e] + ";");
        item.set("name", entryName(list[e])).set("icon", size);
        // The page is no component, so its item has no "kind" key.
        if (e > 0) item.set("kind", Json(static_cast<unsigned>(e - 1)));
        items.push(item);
    }
    r.text += entries.render();
    r.text += "\n  PrintCompo, line by line:\n";
    Table lines({"line", "text", "first", "second", "end flag"});
    Json listing = Json::array();
    for (const ListingLine& line : session.listing(language)) {
        // A raised line goes into the text table only. The JSON listing skips it, so its items are
        // to be told apart by "line" and not by their place in the array.
        if (line.raised) {
            lines.row({std::to_string(line.index), "raised the " + raisedName(*line.raised), "", "", ""});
            continue;
        }
        lines.row({std::to_string(line.index), line.bufferWritten ? quoted(line.text) : "(buffer not written)",
                   optionalNumber(line.first), optionalNumber(line.second), std::to_string(line.endFlag)});
        Json entry = Json::object().set("line", Json(line.index));
        // Null when the buffer was not written, which keeps that case apart from an empty text
        // that was.
        entry.set("text", line.bufferWritten ? Json(line.text) : Json());
        entry.set("first", optionalJson(line.first)).set("second", optionalJson(line.second));
        listing.push(entry.set("endFlag", Json(static_cast<unsigned>(line.endFlag))));
    }
    r.text += lines.render();
    r.json.set("language", language).set("catalogue", catalogue).set("entries", items).set("listing", listing);
    return r;
}

Report placeReport(Session& session, std::uint16_t kind, std::uint16_t language) {
    const Placed placed = session.place(kind, language);
    Report r;
    // Comes before the rest because the fields read below describe a finished placing.
    if (placed.raised) return raisedReport(*placed.raised);
    std::string nameUnits;
    // Shows what stands in the whole field, also behind the first NUL: "K1" followed by eight NULs
    // reads "K1........".
    for (const char16_t unit : placed.name) nameUnits += unit == u'\0' ? "." : host::utf8(std::u16string(1, unit));
    // The name ends at the first NUL; without one, `find` gives npos and all units belong to it.
    const std::u16string name = placed.name.substr(0, placed.name.find(u'\0'));
    const bool bit7 = (placed.flagsAfter & 0x80) != 0;
    r.text = field("MakeCompo result", placed.result != 0 ? "true" : "false") +
             field("Name", quoted(host::utf8(name)) + "  (all ten units: " + nameUnits + ", . is NUL)") +
             field("Flags", hex(placed.flagsBefore, 4) + " -> " + hex(placed.flagsAfter, 4) +
                                (bit7 ? "  (bit 7 set, the host's bits kept)" : "  (bit 7 not set)")) +
             field("symbol size", std::to_string(placed.width) + " x " + std::to_string(placed.height)) +
             field("points", std::to_string(placed.points.size()));
    Table points({"point", "x", "y", "edge"});
    Json list = Json::array();
    for (const Point& p : placed.points) {
        // Coordinates count from 0, so in a symbol 32 wide the right edge is x = 31. Left and
        // right are tested first: a corner point at 0, 0 is called "left". A point on no edge is
        // "inside".
        const char* edge = p.x == 0                   ? "left"
                           : p.x == placed.width - 1  ? "right"
                           : p.y == 0                 ? "top"
                           : p.y == placed.height - 1 ? "bottom"
                                                      : "inside";
        points.row({std::to_string(p.number), std::to_string(p.x), std::to_string(p.y), edge});
        // The edge is left out here; it follows from x and y with the width and height written
        // below.
        list.push(Json::object().set("point", p.number).set("x", p.x).set("y", p.y));
    }
    r.text += "\n" + points.render();
    r.json.set("kind", kind).set("result", placed.result != 0).set("name", host::utf8(name));
    r.json.set("flagsBefore", placed.flagsBefore).set("flagsAfter", placed.flagsAfter).set("flagBit7", bit7);
    r.json.set("width", placed.width).set("height", placed.height);
    r.json.set("pointCount", Json(static_cast<unsigned>(placed.points.size()))).set("points", list);
    return r;
}

Report controlReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t language) {
    const std::vector<std::string> texts = paramTextsFor(session, kind, values);
    // The host places the component first; that is also where the label's language is
    // stored, so nothing that stores another may come between.
    session.place(kind, language);
    // The control depends on the first text alone, the position; a kind without texts passes an
    // empty one.
    const Control c = session.control(kind, texts.empty() ? "" : texts[0]);
    Report r;
    r.json.set("kind", kind).set("position", texts.empty() ? "" : texts[0]);
    // The colour is shown even after an error, since it may have been written before the error was
    // raised. The other fields are left out.
    if (c.raised) {
        r.text = field("ParamTexts[0]", quoted(texts.empty() ? "" : texts[0])) + raisedLine(*c.raised) +
                 field("colour (16)", c.colour ? hex(*c.colour, 8) : "(not written)");
        r.json.set("raised", raisedName(*c.raised)).set("colour", c.colour ? Json(*c.colour) : Json());
        return r;
    }
    static const char* const kMeaning[] = {"no control", "changeover position", "", "rotary position"};
    // The range check keeps an unknown type from reading outside the array; it shows as "?". Type
    // 2 has an empty entry, so that the index stays equal to the type.
    const char* meaning = c.type >= 0 && c.type <= 3 ? kMeaning[c.type] : "?";
    r.text = field("TypeCompoVisual", std::to_string(c.type) + " (" + meaning + ")");
    Table table({"offset", "field", "value"});
    const auto row = [&](const char* offset, const char* name, const std::string& value) {
        table.row({offset, name, value});
    };
    // The offsets are only labels for the reader: the values were already taken out of the record
    // into `c`, and changing a label here changes nothing that is read.
    row("0", "low (double)", optionalNumber(c.low));
    // The same double is labelled by type: the position for type 1, N for the others.
    row("8", c.type == 1 ? "position (double)" : "N (double)", optionalNumber(c.value));
    row("16", "colour", c.colour ? hex(*c.colour, 8) + (*c.colour == 0x00FFFFFF ? " (white)" : "") : "(not written)");
    row("24", "step (double)", optionalNumber(c.step));
    row("32", "16-bit value", c.style ? std::to_string(*c.style) : "(not written)");
    // to_string shows the byte as a number, where adding it to the text directly would give a
    // character.
    row("34", "byte", c.byte34 ? std::to_string(*c.byte34) : "(not written)");
    row("36", "label", c.label ? quoted(*c.label) : "(not written)");
    row("98", "byte", c.byte98 ? std::to_string(*c.byte98) : "(not written)");
    r.text += "\n" + table.render();
    r.json.set("type", Json(c.type)).set("low", optionalJson(c.low)).set("value", optionalJson(c.value));
    r.json.set("colour", c.colour ? Json(*c.colour) : Json()).set("step", optionalJson(c.step));
    // The 16-bit value at offset 32 is called "style" here. The bytes at 34 and 98 appear in the
    // text only.
    r.json.set("style", c.style ? Json(static_cast<unsigned>(*c.style)) : Json());
    r.json.set("label", c.label ? Json(*c.label) : Json());
    return r;
}

}  // namespace refhost
