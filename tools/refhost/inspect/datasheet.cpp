// The datasheet: one static HTML page for the palette, with each component's symbol
// (as stored and as a host draws it), its connection points and what each is for, its
// parameters, position control and truth table, all as the plug-in answered; the pictures
// beside it. The page is in the language of the plug-in's texts.
#include "hostsim/language_names.h"
#include "refhost/inspect/pictures.h"
#include "refhost/inspect/reports.h"
#include "refhost/inspect/roles.h"
#include "refhost/output/html.h"
#include "refhost/output/text_table.h"

namespace refhost {
namespace {

// Spacing and alignment use logical properties such as margin-inline-end and text-align: start, so
// the layout mirrors itself when the page runs right to left. The chequered background of
// img.keyed shows through the transparent pixels of the keyed symbol.
const char kStyle[] = R"(
body { font-family: sans-serif; margin: 2em auto; max-width: 70em; color: #222; line-height: 1.4; }
h1 { margin-bottom: 0.2em; }
nav a { margin-inline-end: 1em; }
section.component { border-top: 2px solid #888; margin-top: 2.5em; padding-top: 0.5em; }
.columns { display: flex; gap: 2em; align-items: flex-start; flex-wrap: wrap; }
.symbols { display: flex; gap: 1em; }
figure { margin: 0; }
figcaption { font-size: 0.85em; color: #555; max-width: 20em; }
img.keyed { background: repeating-conic-gradient(#ddd 0 25%, #fff 0 50%) 0 0 / 16px 16px; }
img.icon { width: 32px; height: 32px; image-rendering: pixelated; vertical-align: middle; margin-inline-end: 0.4em; }
table { border-collapse: collapse; margin: 0.4em 0 1em; }
th, td { border: 1px solid #bbb; padding: 0.15em 0.6em; text-align: start; }
th { background: #eee; }
p.wiring { background: #fff7d6; border-inline-start: 4px solid #e0a800; padding: 0.5em 0.8em; max-width: 40em; }
code { background: #f2f2f2; padding: 0 0.2em; }
)";

// What every part of the page needs: the session and the page's language.
struct Sheet {
    // Held by reference, so a Sheet must not outlive its session.
    Session& session;
    std::uint16_t language;
    // Marks up the plug-in's own texts in their language, while the fixed wording goes through
    // english().
    PageLanguage page;
};

// Joins two sources: positions come from the placed record, roles are worked out from the truth
// table. Edges are judged against the width and height that the same placement returned.
std::string pointsHtml(const Sheet& sheet, const Placed& placed, const TruthTable& truth) {
    const std::vector<PointRole> roles = pointRoles(truth);
    const auto label = [&](std::string_view text) { return sheet.page.local(text); };
    std::vector<std::vector<std::string>> rows;
    for (const Point& p : placed.points) {
        // Roles are indexed by point number. A point the truth table has no role for gets an empty
        // cell: with 14 roles, point 14 is listed without one.
        const std::string role = static_cast<std::size_t>(p.number) < roles.size()
                                     ? roleText(roles[static_cast<std::size_t>(p.number)], truth, label)
                                     : "";
        rows.push_back({std::to_string(p.number), std::to_string(p.x), std::to_string(p.y),
                        english("span", edgeOf(p, placed.width, placed.height)),
                        english("span", role, "class=\"role\"")});
    }
    return tableHtml({"point", "x", "y", "edge", "role"}, rows);
}

std::string parametersHtml(const Sheet& sheet, const Schema& schema) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < schema.entries.size(); ++i) {
        const SchemaEntry& e = schema.entries[i];
        const char* type = e.type == 'f'   ? "floating point"
                           : e.type == 'b' ? "Boolean"
                           : e.type == 'i' ? "integer"
                                           : "?";
        rows.push_back({std::to_string(i), sheet.page.local(e.label), english("span", type),
                        "<code>" + escaped(e.defaultValue) + "</code>",
                        e.unit.empty() ? "&mdash;" : sheet.page.local(e.unit)});
    }
    // The raw text is shown above the parsed table, so a schema that does not parse can still be
    // read on the page, over a table with no rows.
    return english("p", "Schema as <code>GetValCompo</code> writes it:") + "<p><code>" + sheet.page.local(schema.raw) +
           "</code></p>\n" + tableHtml({"value", "label", "type", "default", "unit"}, rows);
}

std::string controlHtml(const Sheet& sheet, const Control& c) {
    // Checked first, because an error leaves the type at 0, which would otherwise be reported as
    // having no position control.
    if (c.raised) return english("p", "The plug-in raised the " + escaped(raisedName(*c.raised)) + ".") + "\n";
    if (c.type == 1) return english("p", "Control type 1: a changeover position control, at position 0 or 1.") + "\n";
    // For this type the field at offset 8 is the highest position, so low and value form the
    // range. Fields the plug-in left unwritten are shown as 0, or as an empty label.
    if (c.type == 3) {
        return english("p", "Control type 3: a rotary position control from " + number(c.low.value_or(0)) + " to " +
                                number(c.value.value_or(0)) + ", labelled &ldquo;" +
                                sheet.page.local(c.label.value_or("")) + "&rdquo;.") +
               "\n";
    }
    return english("p", "Control type " + std::to_string(c.type) + ": no on-screen position control.") + "\n";
}

// One row for each setting, with the groups of points that are connected in it. Settings of a
// positional component are labelled with the plug-in's own text, others with their values as code.
std::string truthHtml(const Sheet& sheet, const TruthTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (const TruthRow& row : table.rows) {
        // A setting whose expansion raised an error keeps its row, with the error in place of the
        // groups; notes follow in square brackets.
        std::string joined = row.raised ? "raised the " + raisedName(*row.raised) : groupsText(row.joined.groups);
        for (const std::string& note : row.joined.notes) joined += " [" + note + "]";
        const std::string setting = table.positional() ? sheet.page.local(row.setting.label)
                                                       : "<code>" + escaped(row.setting.label) + "</code>";
        rows.push_back({setting, english("span", escaped(joined))});
    }
    const std::string intro = english(
        "p", "Connection points the expanded elements join, for every setting (a-b: points a and b are connected).");
    // Up to 16 settings fit one table, so four two-way contacts (2^4) are still shown whole.
    if (rows.size() <= 16) return intro + "\n" + tableHtml({"setting", "points joined"}, rows);
    // The DIL switch's 256 settings: each contact closed alone first, then all of them.
    std::vector<std::vector<std::string>> alone;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const std::string& label = table.rows[i].setting.label;
        // Rows and table.rows run in the same order, so index i picks the matching row. At most
        // one F keeps the all-open setting and each single closed contact: 9 of the 256 rows for
        // eight contacts.
        if (std::count(label.begin(), label.end(), 'F') <= 1) alone.push_back(rows[i]);
    }
    return intro + "\n" +
           english("p", "Settings of " + sheet.page.local(table.settingName) +
                            " in that order, T true (open), F false (closed). Each contact closed alone:") +
           "\n" + tableHtml({"setting", "points joined"}, alone) + "<details><summary lang=\"en\">All " +
           std::to_string(rows.size()) + " settings</summary>\n" + tableHtml({"setting", "points joined"}, rows) +
           "</details>\n";
}

// The numbering of a rotary switch, said where the truth table bears it out: position p of
// circuit c is point c * N + p - 1, and the circuits' common points follow each other.
std::string wiringNote(const TruthTable& truth, const Control& control) {
    // Both ends of the range are needed for the formula, so without them there is no note.
    if (truth.controlType != 3 || !control.value || !control.low) return "";
    const int n = static_cast<int>(*control.value);
    const int low = static_cast<int>(*control.low);
    std::vector<int> commons;
    bool formulaHolds = true;
    for (const PointRole& role : pointRoles(truth)) {
        if (role.what == PointRole::What::Common) commons.push_back(role.point);
        for (const std::size_t row : role.rows) {
            // A row index counts from 0 while positions start at `low`, so p is low + row. With n
            // = 12 and low = 1, row 4 of circuit 1 is position 5 and must be point 12 + 1 + 4 - 1
            // = 16. One mismatch is enough to reject the formula.
            formulaHolds = formulaHolds && role.point == role.of * n + low + static_cast<int>(row) - 1;
        }
    }
    // Common points must be consecutive: 24 and 25 pass, 24 and 26 do not.
    for (std::size_t c = 0; c < commons.size(); ++c) formulaHolds = formulaHolds && commons[c] == commons[0] + int(c);
    // An empty string leaves the note off the page, so a numbering the table contradicts is not
    // described.
    if (!formulaHolds || commons.empty()) return "";
    const std::string first = std::to_string(commons.front());
    const std::string last = std::to_string(commons.back());
    // One letter for each circuit: three common points give "A to C", a single one just "A".
    const std::string letters = commons.size() == 1 ? "A" : std::string("A to ") + char('A' + commons.size() - 1);
    return english("p",
                   "Wiring: position <i>p</i> of circuit <i>c</i> (circuits counted from 0) is connection point "
                   "<i>c</i>&nbsp;&times;&nbsp;" +
                       std::to_string(n) +
                       "&nbsp;+&nbsp;<i>p</i>&nbsp;&minus;&nbsp;1, and the common point of "
                       "circuit <i>c</i> is point " +
                       first + "&nbsp;+&nbsp;<i>c</i> (point" +
                       (commons.size() == 1 ? " " + first : "s " + first + " to " + last) + ", the top stub" +
                       (commons.size() == 1 ? "" : "s") + " lettered " + letters +
                       "). The digits 1, 5 and 9 drawn on the symbol stand beside points 11, 7 and 3: they are not "
                       "position numbers. Both are kept as the plug-in defines them, since circuits already drawn "
                       "depend on the point numbers.",
                   "class=\"wiring\"") +
           "\n";
}

// The mask keeps the low 24 bits, so the text is "#", six digits and the closing null, which
// exactly fills the 8 characters. 0x00C0C0C0 becomes "#C0C0C0".
std::string hexColour(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

// The symbol twice: as the plug-in stores it, and as a host draws it with the top-left
// colour transparent, each with a line saying which it is.
std::string symbolsHtml(Session& session, std::uint16_t kind, const Placed& placed) {
    const Symbol symbol = session.symbol(kind);
    // The top-left pixel decides which colour the caption names as transparent; "?" stands in when
    // the plug-in gave no bitmap.
    const std::string key = symbol.pixels ? hexColour(symbol.pixels->at(0, 0)) : "?";
    const std::string k = std::to_string(kind);
    // The page only refers to the image files by name; writePictures has to put them in the same
    // folder.
    return "<div class=\"symbols\"><figure><img class=\"symbol\" src=\"" + symbolFile(kind) +
           "\" alt=\"symbol of kind " + k + " as stored\">" +
           english("figcaption", "As stored: the bitmap " + std::to_string(placed.width) + "&nbsp;&times;&nbsp;" +
                                     std::to_string(placed.height) + " pixels, 8 times enlarged, its " +
                                     std::to_string(placed.points.size()) + " connection points ringed and numbered.") +
           "</figure>\n<figure><img class=\"symbol keyed\" src=\"" + keyedSymbolFile(kind) +
           "\" alt=\"symbol of kind " + k + " keyed out\">" +
           english("figcaption", "As hosts commonly draw it: the same bitmap with its top-left colour " + key +
                                     " keyed out (transparent), here over a chequered ground.") +
           "</figure></div>\n";
}

// Collects everything about one kind from the session first, then builds the section. The order of
// the session calls matters, because the plug-in remembers a language between them.
std::string componentHtml(const Sheet& sheet, std::uint16_t kind, const std::string& item) {
    Session& session = sheet.session;
    const Placed placed = session.place(kind, sheet.language);
    const Schema schema = session.schema(kind, sheet.language);
    // This asks the plug-in in language 9, which is why the component is placed again before the
    // control is read.
    const std::vector<std::string> defaults = session.defaults(kind);
    session.place(kind, sheet.language);  // the control's label is in the language last stored
    // The control is read at the first parameter's default, or with an empty text when there are
    // no parameters.
    const Control control = session.control(kind, defaults.empty() ? "" : defaults[0]);
    const TruthTable truth = truthTable(session, kind, sheet.language);
    const std::string k = std::to_string(kind);
    // The id is the target of the links at the top of the page. Icon files are numbered from 1
    // with the page's own icon first, so kind 0 has IMAG2.png, while palette entries count from 0,
    // which makes the same kind entry 1.
    std::string out = "<section class=\"component\" id=\"kind-" + k + "\">\n<h2><img class=\"icon\" src=\"IMAG" +
                      std::to_string(kind + 2) + ".png\" alt=\"palette icon\">" + sheet.page.local(item) + " " +
                      english("small", "(kind " + k + ", palette entry " + std::to_string(kind + 1) + ")") +
                      "</h2>\n<div class=\"columns\">\n" + symbolsHtml(session, kind, placed);
    // The wiring note is empty for components it does not apply to, and the column then starts
    // with the connection points.
    out += "<div>\n" + wiringNote(truth, control);
    out += english("h3", "Connection points") + "\n" + pointsHtml(sheet, placed, truth);
    out += "</div>\n<div>\n" + english("h3", "Parameters") + "\n" + parametersHtml(sheet, schema);
    out += english("h3", "Position control") + "\n" + controlHtml(sheet, control);
    out += english("h3", "Truth table") + "\n" + truthHtml(sheet, truth) + "</div>\n</div>\n</section>\n";
    return out;
}

// Builds the head, a row of links and one section for each kind. The checks come before any HTML
// is put together, so a missing catalogue ends in SetupError and not in half a page.
std::string pageHtml(Session& session, std::uint16_t language) {
    const host::LanguageFacts& facts = host::languageFacts(language);
    const Sheet sheet{session, language, {facts.tag, facts.rightToLeft}};
    const Identity id = session.identity();
    const std::uint32_t kinds = session.kindCount();
    std::optional<std::uint32_t> raised;
    const std::vector<std::string> entries = splitValues(session.catalogue(language, raised));
    // The catalogue holds the page entry and then one entry for each kind, so 3 kinds need 4
    // entries. The loops below read entries[kind + 1] and depend on this check.
    if (raised || entries.size() != kinds + 1) throw SetupError("the plug-in gave no catalogue in this language");
    // The title takes the fifth and third identity strings, and falls back to a fixed name unless
    // there are exactly five.
    const std::string library = id.texts.size() == 5 ? id.texts[4] + " " + id.texts[2] : "Kovask";
    std::string out = "<!DOCTYPE html>\n<html " + sheet.page.htmlAttributes() +
                      ">\n<head>\n<meta charset=\"utf-8\">\n" + "<title>" + sheet.page.local(entryName(entries[0])) +
                      " &mdash; " + escaped(library) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    out += "<h1><img class=\"icon\" src=\"IMAG1.png\" alt=\"palette page icon\">" + escaped(library) + ": " +
           sheet.page.local(entryName(entries[0])) + "</h1>\n";
    out += english("p", escaped(id.texts.empty() ? "" : id.texts[0]) +
                            ". Every fact on this page is what the plug-in answered the reference host through its "
                            "exports; its texts are in language " +
                            escaped(languageText(language)) + ".") +
           "\n<nav>";
    for (std::uint32_t kind = 0; kind < kinds; ++kind) {
        out +=
            "<a href=\"#kind-" + std::to_string(kind) + "\">" + sheet.page.local(entryName(entries[kind + 1])) + "</a>";
    }
    out += "</nav>\n";
    for (std::uint32_t kind = 0; kind < kinds; ++kind) {
        out += componentHtml(sheet, static_cast<std::uint16_t>(kind), entryName(entries[kind + 1]));
    }
    return out + "</body>\n</html>\n";
}

}  // namespace

// Writes the pictures first and the page after them, both into one folder so that the page's
// relative image names resolve. If pageHtml throws, the pictures are already on disk without a new
// page.
Report datasheetReport(Session& session, const Options& options) {
    const std::string folder = outputFolder(options.out);
    const std::vector<Picture> pictures = writePictures(session, folder);
    const std::string html = pageHtml(session, options.language);
    // The file name is appended directly, so `folder` has to end with its separator.
    writeFile(folder + "index.html", std::vector<std::uint8_t>(html.begin(), html.end()));
    Report r;
    r.text = field("language", languageText(options.language)) + "  wrote " + folder + "index.html and " +
             std::to_string(pictures.size()) + " pictures beside it\n";
    Json files = Json::array();
    // Only the pictures go into "files"; the page has its own "page" entry.
    for (const Picture& p : pictures) files.push(pictureJson(p));
    r.json.set("language", languageJson(options.language));
    r.json.set("folder", folder).set("page", folder + "index.html").set("files", files);
    return r;
}

}  // namespace refhost
