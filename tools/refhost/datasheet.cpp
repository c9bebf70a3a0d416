// The datasheet: one static HTML page for the palette, with each component's symbol
// (enlarged, connection points numbered), its points, parameters, position control and
// truth table, all as the plug-in answered; the pictures beside it.
#include "commands.h"
#include "pictures.h"
#include "text_table.h"

namespace refhost {
namespace {

// Works in a single pass, so the ampersand of an entity just written is not escaped again: a<b
// turns into a, the entity for less-than, then b. Bytes other than the four marked ones are copied
// as they are, which leaves multi-byte characters whole. The apostrophe is not replaced, so an
// attribute that holds escaped text must be set in double quotes.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A localised text, whose direction the browser takes from the text itself.
std::string local(std::string_view text) { return "<bdi>" + escaped(text) + "</bdi>"; }

// The two arguments are treated differently: headings are plain text and are escaped here, while
// cells go in as ready HTML. A caller has to escape plug-in text in a cell itself, or its markup
// characters would become part of the page.
std::string tableHtml(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows) {
    std::string out = "<table><thead><tr>";
    for (const std::string& h : headings) out += "<th>" + escaped(h) + "</th>";
    out += "</tr></thead><tbody>\n";
    for (const auto& row : rows) {
        out += "<tr>";
        for (const std::string& cell : row) out += "<td>" + cell + "</td>";
        out += "</tr>\n";
    }
    return out + "</tbody></table>\n";
}

// Goes into the page's style element as it stands. The class names have to match those that
// componentHtml, wiringNote and pageHtml write, because nothing else ties the two together.
const char kStyle[] = R"(
body { font-family: sans-serif; margin: 2em auto; max-width: 70em; color: #222; line-height: 1.4; }
h1 { margin-bottom: 0.2em; }
nav a { margin-right: 1em; }
section.component { border-top: 2px solid #888; margin-top: 2.5em; padding-top: 0.5em; }
.columns { display: flex; gap: 2em; align-items: flex-start; flex-wrap: wrap; }
figure { margin: 0; }
figcaption { font-size: 0.85em; color: #555; max-width: 20em; }
img.icon { width: 32px; height: 32px; image-rendering: pixelated; vertical-align: middle; margin-right: 0.4em; }
table { border-collapse: collapse; margin: 0.4em 0 1em; }
th, td { border: 1px solid #bbb; padding: 0.15em 0.6em; text-align: left; }
th { background: #eee; }
p.wiring { background: #fff7d6; border-left: 4px solid #e0a800; padding: 0.5em 0.8em; max-width: 40em; }
code { background: #f2f2f2; padding: 0 0.2em; }
)";

// The first column is the number the point itself carries, not its place in the list. The cells
// are digits alone and so need no escaping.
std::string pointsHtml(const Placed& placed) {
    std::vector<std::vector<std::string>> rows;
    for (const Point& p : placed.points) {
        rows.push_back({std::to_string(p.number), std::to_string(p.x), std::to_string(p.y)});
    }
    return tableHtml({"point", "x", "y"}, rows);
}

// The value column is the index in the schema, counted from 0, so a row can be matched with the
// position of its value in a list of values. The raw schema is printed above the table, where the
// split entries can be compared with it.
std::string parametersHtml(const Schema& schema) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < schema.entries.size(); ++i) {
        const SchemaEntry& e = schema.entries[i];
        // A type letter other than f, b or i shows as a question mark instead of being passed off
        // as a known type.
        const char* type = e.type == 'f'   ? "floating point"
                           : e.type == 'b' ? "Boolean"
                           : e.type == 'i' ? "integer"
                                           : "?";
        rows.push_back({std::to_string(i), local(e.label), type, "<code>" + escaped(e.defaultValue) + "</code>",
                        e.unit.empty() ? "&mdash;" : local(e.unit)});
    }
    return "<p>Schema as <code>GetValCompo</code> writes it: <code>" + escaped(schema.raw) + "</code></p>\n" +
           tableHtml({"value", "label", "type", "default", "unit"}, rows);
}

// A raised error is tested first, so the other fields are not read after a failed call. For type 3
// the low field is the first position and the value field the last: low 1 and value 12 read as a
// control from 1 to 12. A missing number is shown as 0 and a missing label as empty text.
std::string controlHtml(const Control& c) {
    if (c.raised) return "<p>The plug-in raised the " + escaped(raisedName(*c.raised)) + ".</p>\n";
    if (c.type == 1) return "<p>Control type 1: a changeover position control, now at position 0 or 1.</p>\n";
    if (c.type == 3) {
        return "<p>Control type 3: a rotary position control from " + number(c.low.value_or(0)) + " to " +
               number(c.value.value_or(0)) + ", labelled &ldquo;" + local(c.label.value_or("")) + "&rdquo;.</p>\n";
    }
    return "<p>Control type " + std::to_string(c.type) + ": no on-screen position control.</p>\n";
}

// Builds one output row for each row of the truth table, in the same order, so rows[i] describes
// table.rows[i]. The selection of single contacts further down depends on that match.
std::string truthHtml(const TruthTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (const TruthRow& row : table.rows) {
        // A setting that raised an error shows the error's name in place of the joined points. Its
        // notes are added in either case, and the whole text is escaped once, when the row is
        // stored.
        std::string joined = row.raised ? "raised the " + raisedName(*row.raised) : groupsText(row.joined.groups);
        for (const std::string& note : row.joined.notes) joined += " [" + note + "]";
        rows.push_back({"<code>" + escaped(row.setting.label) + "</code>", escaped(joined)});
    }
    const std::string intro =
        "<p>Connection points the expanded elements join, for every setting "
        "(a-b: points a and b are connected).</p>\n";
    // Up to 16 settings fit in one plain table. This return also covers an empty table, so the
    // front row read below exists.
    if (rows.size() <= 16) return intro + tableHtml({"setting", "points joined"}, rows);
    // The DIL switch's 256 settings: each contact closed alone first, then all of them.
    std::vector<std::vector<std::string>> alone;
    // The label with every contact open, as long as the first row's label: eight contacts give
    // TTTTTTTT.
    const std::string allTrue(table.rows.front().setting.label.size(), 'T');
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const std::string& label = table.rows[i].setting.label;
        // Keeps the all-open row and the rows with exactly one F. With eight contacts that is 1 +
        // 8 = 9 rows out of 256: TFTTTTTT is kept and TFFTTTTT is not. They stay in the order of
        // the full table.
        if (label == allTrue || std::count(label.begin(), label.end(), 'F') == 1) alone.push_back(rows[i]);
    }
    return intro + "<p>Settings of " + local(table.settingName) +
           " in that order, T true (open), F false (closed). Each contact closed alone:</p>\n" +
           tableHtml({"setting", "points joined"}, alone) + "<details><summary>All " + std::to_string(rows.size()) +
           " settings</summary>\n" + tableHtml({"setting", "points joined"}, rows) + "</details>\n";
}

// Gives no text for kinds below 4 or when the control has no value. The value is the number of
// positions in a circuit: with 4 positions and 15 points, position 2 of circuit 1 is point 1 × 4 +
// 2 - 1 = 5, and the common of circuit 1 is point 13. The formula is stated from these numbers and
// is not compared with the truth table.
std::string wiringNote(std::uint16_t kind, const Control& control, int points) {
    if (kind < 4 || !control.value) return "";
    const std::string n = number(*control.value);
    // Points 0 to 11 belong to the positions, and each point after them is the common of one
    // circuit, so 13 points mean one circuit and 16 mean four.
    const int circuits = points - 12;
    std::string commons = "point 12, the top stub lettered A";
    // Two commons are joined by "and", more by "to": 14 points give points 12 and 13, lettered A
    // and B, while 16 give points 12 to 15, lettered A to D.
    if (circuits > 1) {
        const char* joiner = circuits == 2 ? " and " : " to ";
        commons = "points 12" + std::string(joiner) + std::to_string(points - 1) + ", the top stubs lettered A" +
                  joiner + std::string(1, static_cast<char>('A' + circuits - 1));
    }
    return "<p class=\"wiring\">Wiring: position <i>p</i> of circuit <i>c</i> (circuits counted from 0) is "
           "connection point <i>c</i>&nbsp;&times;&nbsp;" +
           n +
           "&nbsp;+&nbsp;<i>p</i>&nbsp;&minus;&nbsp;1, and the common point of circuit <i>c</i> is point "
           "12&nbsp;+&nbsp;<i>c</i> (" +
           commons +
           "). The digits 1, 5 and 9 drawn on the symbol stand beside points 11, 7 and 3: they are not position "
           "numbers. Both are kept as the plug-in defines them, since circuits already drawn depend on the point "
           "numbers.</p>\n";
}

// Asks the plug-in for everything first and writes the HTML afterwards. The order of the calls
// matters, because the session keeps a language between them and the control needs the first
// default value.
std::string componentHtml(Session& session, std::uint16_t kind, const std::string& item, std::uint16_t language) {
    const Placed placed = session.place(kind, language);
    const Schema schema = session.schema(kind, language);
    const std::vector<std::string> defaults = session.defaults(kind);
    // The result is dropped, as the call is made for its effect on the session. It has to stay
    // ahead of the control call, with nothing between them that could store another language.
    session.place(kind, language);  // the control's label is in the language last stored
    // A component without defaults is asked with an empty value, which avoids reading the first
    // element of an empty list.
    const Control control = session.control(kind, defaults.empty() ? "" : defaults[0]);
    const TruthTable truth = truthTable(session, kind);
    const std::string k = std::to_string(kind);
    // Picture numbers run two ahead of the kind, because IMAG1 is the palette page's icon: kind 0
    // uses IMAG2.png and IMAGC2.png and is palette entry 1. The names must agree with the files
    // that writePictures leaves in the folder.
    const std::string symbolFile = "IMAGC" + std::to_string(kind + 2) + ".png";
    std::string out = "<section class=\"component\" id=\"kind-" + k + "\">\n<h2><img class=\"icon\" src=\"IMAG" +
                      std::to_string(kind + 2) + ".png\" alt=\"palette icon\">" + local(item) + " <small>(kind " + k +
                      ", palette entry " + std::to_string(kind + 1) + ")</small></h2>\n<div class=\"columns\">\n";
    out += "<figure><img class=\"symbol\" src=\"" + symbolFile + "\" alt=\"symbol of kind " + k +
           "\"><figcaption>Symbol " + std::to_string(placed.width) + "&nbsp;&times;&nbsp;" +
           std::to_string(placed.height) + " pixels, shown 8 times enlarged; the " +
           std::to_string(placed.points.size()) + " connection points are ringed and numbered.</figcaption></figure>\n";
    out += "<div>\n" + wiringNote(kind, control, static_cast<int>(placed.points.size()));
    out += "<h3>Connection points</h3>\n" + pointsHtml(placed);
    out += "</div>\n<div>\n<h3>Parameters</h3>\n" + parametersHtml(schema);
    out += "<h3>Position control</h3>\n" + controlHtml(control);
    out += "<h3>Truth table</h3>\n" + truthHtml(truth) + "</div>\n</div>\n</section>\n";
    return out;
}

// Catalogue entry 0 names the palette page and entry kind + 1 names the component, so kind 7 reads
// entry 8. The links and the sections run over the same kinds and share the kind-N identifiers.
std::string pageHtml(Session& session, std::uint16_t language) {
    const Identity id = session.identity();
    std::optional<std::uint32_t> raised;
    const std::vector<std::string> entries = splitValues(session.catalogue(language, raised));
    // Nine entries are the least that the loops below read, so a shorter catalogue stops the page
    // here. Entries beyond the ninth are ignored.
    if (raised || entries.size() < 9) throw SetupError("the plug-in gave no catalogue of nine entries");
    // The texts are read by position, which is done only when exactly five came back; otherwise a
    // fixed name stands in.
    const std::string library = id.texts.size() == 5 ? id.texts[4] + " " + id.texts[2] : "Kovask";
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                      escaped(library) + " datasheet</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    out += "<h1><img class=\"icon\" src=\"IMAG1.png\" alt=\"palette page icon\">" + escaped(library) + ": " +
           local(entryName(entries[0])) + "</h1>\n";
    out += "<p>" + escaped(id.texts.empty() ? "" : id.texts[0]) +
           ". Every fact on this page is what the plug-in answered the reference host through its exports, "
           "in language " +
           std::to_string(language) + ".</p>\n<nav>";
    for (std::uint16_t kind = 0; kind < 8; ++kind) {
        out += "<a href=\"#kind-" + std::to_string(kind) + "\">" + local(entryName(entries[kind + 1u])) + "</a>";
    }
    out += "</nav>\n";
    for (std::uint16_t kind = 0; kind < 8; ++kind) {
        out += componentHtml(session, kind, entryName(entries[kind + 1u]), language);
    }
    return out + "</body>\n</html>\n";
}

}  // namespace

// The pictures are written before the page, and the page is built in full before its file is
// written. If the plug-in fails while the page is being built, this run leaves pictures but no new
// index.html.
Report datasheetReport(Session& session, const Options& options) {
    const std::string folder = outputFolder(options.out);
    const std::vector<Picture> pictures = writePictures(session, folder);
    const std::string html = pageHtml(session, options.language);
    // The folder and the file name are joined without a separator, so the text from outputFolder
    // must already end in one or be empty.
    if (!writeFile(folder + "index.html", std::vector<std::uint8_t>(html.begin(), html.end()))) {
        throw SetupError("cannot write " + folder + "index.html");
    }
    Report r;
    r.text = "  wrote " + folder + "index.html and " + std::to_string(pictures.size()) + " pictures beside it\n";
    Json files = Json::array();
    for (const Picture& p : pictures) files.push(p.file);
    r.json.set("page", folder + "index.html").set("pictures", files);
    return r;
}

}  // namespace refhost
