// The datasheet: one static HTML page for the palette, written for the person who wires the
// switches: each switch's symbol (enlarged, and as a host draws it) beside how it behaves and
// how to operate it; then, across the page, its parameters with what each means and which
// values it takes, its connection points and what each is for, and what each position
// connects; last, for integrators, the facts of the exports (pixels, formulas, the raw
// answers). Everything is what the plug-in answered; the page's own words are in its language
// throughout (sheet_words.tsv), the plug-in's texts isolated inside them.
#include <map>

#include "hostsim/language_names.h"
#include "hostsim/text_conversion.h"
#include "refhost/examine/behaviour.h"
#include "refhost/examine/meanings.h"
#include "refhost/examine/pictures.h"
#include "refhost/examine/reports.h"
#include "refhost/examine/roles.h"
#include "refhost/examine/rules.h"
#include "refhost/examine/sheet_words.h"
#include "refhost/output/html.h"
#include "refhost/output/text_table.h"

namespace refhost {
namespace {

// One style sheet serves both writing directions: margins, borders and alignment are given as
// start and end, not left and right, and follow the direction of the page. The chequered ground of
// img.keyed shows through where the keyed symbol is transparent. The class names must match those
// written below and in behaviour.cpp, such as behaviour, contacts and wiring.
const char kStyle[] = R"(
body { font-family: sans-serif; margin: 2em auto; max-width: 72em; color: #222; line-height: 1.45; padding: 0 1em; }
h1 { margin-bottom: 0.2em; }
nav a { margin-inline-end: 1em; }
section.component { border-top: 2px solid #888; margin-top: 2.5em; padding-top: 0.5em; }
.columns { display: flex; gap: 2em; align-items: flex-start; flex-wrap: wrap; }
.columns > .about { flex: 1 1 24em; }
.symbols { display: flex; gap: 1em; flex: none; }
figure { margin: 0; }
figcaption { font-size: 0.85em; color: #555; max-width: 20em; }
img.keyed { background: repeating-conic-gradient(#ddd 0 25%, #fff 0 50%) 0 0 / 16px 16px; }
img.icon { width: 32px; height: 32px; image-rendering: pixelated; vertical-align: middle; margin-inline-end: 0.4em; }
table { border-collapse: collapse; margin: 0.4em 0 1em; width: 100%; }
th, td { border: 1px solid #bbb; padding: 0.15em 0.6em; text-align: start; vertical-align: top; }
th { background: #eee; }
th, .keep { word-break: keep-all; }
p.behaviour, ul.contacts { max-width: 45em; }
p.wiring { background: #fff7d6; border-inline-start: 4px solid #e0a800; padding: 0.5em 0.8em; max-width: 45em; }
section.integrators, footer.integrators { background: #f6f6f6; padding: 0.2em 1em 0.5em; margin-top: 1em; }
code { background: #f2f2f2; padding: 0 0.2em; overflow-wrap: anywhere; }
bdi[dir="ltr"] { white-space: nowrap; }
)";

// What every part of the page needs: the session and the page's language.
struct Sheet {
    // A reference, so functions that take a const Sheet can still put questions to the plug-in;
    // the session must outlive the sheet.
    Session& session;
    std::uint16_t language;
    PageLanguage page;

    // A word of the page's language, its places filled with HTML.
    [[nodiscard]] std::string w(Word which, const std::vector<std::string>& values = {}) const {
        // The values go in as HTML, so a caller passes plug-in text through escaped, code,
        // leftToRight or the page's local() first.
        return word(language, which, values);
    }
    [[nodiscard]] std::string heading(Word which) const { return "<h3>" + w(which) + "</h3>\n"; }
};

// Everything the page shows of one switch, asked of the plug-in once.
struct Switch {
    // Counts from 0. The integrators' table shows it as it is and, beside it, the entry number
    // kind + 1.
    std::uint16_t kind;
    std::string item;
    Placed placed;
    Schema schema;
    // The control as answered for the first parameter's default value.
    Control control;
    TruthTable truth;
};

std::string pointsHtml(const Sheet& sheet, const Switch& s) {
    const std::vector<PointRole> roles = pointRoles(s.truth);
    const auto label = [&](std::string_view text) { return sheet.page.local(text); };
    std::vector<std::vector<std::string>> rows;
    for (const Point& p : s.placed.points) {
        // The point's number is its index into the roles. The cast turns a negative number into a
        // huge one, so a single comparison catches both ends, and a point without a role gets an
        // empty cell.
        const std::string role =
            static_cast<std::size_t>(p.number) < roles.size()
                ? roleText(roles[static_cast<std::size_t>(p.number)], s.truth, label, sheet.language)
                : "";
        rows.push_back({std::to_string(p.number), "<span class=\"role\">" + role + "</span>"});
    }
    return tableHtml({sheet.w(Word::ColPoint), sheet.w(Word::ColRole)}, rows);
}

std::string parametersHtml(const Sheet& sheet, const Switch& s) {
    // Rules and meanings are matched to the schema's entries by position: rule i and meaning i
    // belong to entry i.
    const std::vector<LearnedRule> rules = validationRules(sheet.session, s.kind);
    const auto label = [&](std::string_view text) { return sheet.page.local(text); };
    const std::vector<Meaning> meanings = parameterMeanings(sheet.session, s.kind, s.truth, sheet.language, label);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < s.schema.entries.size(); ++i) {
        const SchemaEntry& e = s.schema.entries[i];
        // Either list may be shorter than the schema. Without a rule, both the accepted values and
        // the replacement stay empty; the meaning has its own test.
        const bool ruled = i < rules.size();
        // The cells must keep the order of the six headings below. Label and unit are words and
        // are isolated for the page's direction, while the defaults and replacements are values
        // and are set as code.
        rows.push_back({sheet.page.local(hostsim::utf8(e.label)),
                        i < meanings.size() ? sheet.w(meanings[i].meaning, meanings[i].values) : "",
                        ruled ? "<span class=\"keep\">" + sheet.w(rules[i].rule, rules[i].range) + "</span>" : "",
                        code(hostsim::utf8(e.defaultValue())), ruled ? code(rules[i].fallback) : "",
                        "<span class=\"keep\">" +
                            (e.unit.empty() ? "&mdash;" : sheet.page.local(hostsim::utf8(e.unit))) + "</span>"});
    }
    return tableHtml({sheet.w(Word::ColParameter), sheet.w(Word::ColMeaning), sheet.w(Word::ColAccepted),
                      sheet.w(Word::ColDefault), sheet.w(Word::ColReplaced), sheet.w(Word::ColUnit)},
                     rows);
}

// Where contact k alone is closed, its letter alone F: contact 1 first, then none closed.
std::size_t contactOrder(const std::string& label) { return std::min(label.find('F'), label.size()); }

std::string truthHtml(const Sheet& sheet, const TruthTable& table) {
    // Position names are the plug-in's words and are isolated as such; the letters of a contact
    // setting are values and are set as code.
    const auto label = [&](std::string_view text) { return table.positional() ? sheet.page.local(text) : code(text); };
    std::vector<std::vector<std::string>> rows;
    for (const TruthRow& row : table.rows) {
        // A setting that raised shows the name of what was raised in place of its points; notes
        // follow in brackets in either case.
        std::string joined = row.raised ? sheet.w(Word::Raised, {escaped(raisedName(*row.raised))})
                                        : joinedHtml(row.joined.groups, sheet.language);
        for (const std::string& note : row.joined.notes) joined += " [" + escaped(note) + "]";
        rows.push_back({settingText(row.setting, label, sheet.language), joined});
    }
    const std::vector<std::string> headings = {sheet.w(table.positional() ? Word::ColPosition : Word::ColValues),
                                               sheet.w(Word::ColJoined)};
    const std::string heading = sheet.heading(table.positional() ? Word::HeadTruthPositions : Word::HeadTruthContacts);
    // A short table is shown whole, and only a longer one is split into an extract and a folded
    // full list.
    if (rows.size() <= 16) return heading + tableHtml(headings, rows);
    // The DIL switch's 256 settings: each contact closed alone first, then all of them.
    std::vector<std::size_t> alone;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const std::string& values = table.rows[i].setting.label;
        // With eight contacts this keeps 9 of the 256 rows: eight with a single F and one with
        // none. Indices are kept, not rows, because the sort needs the labels and the output needs
        // the finished cells, which share the same index.
        if (std::count(values.begin(), values.end(), 'F') <= 1) alone.push_back(i);
    }
    // Puts the rows in the order of the contacts, with the row that has none closed at the end,
    // whatever order the table has.
    std::stable_sort(alone.begin(), alone.end(), [&](std::size_t a, std::size_t b) {
        return contactOrder(table.rows[a].setting.label) < contactOrder(table.rows[b].setting.label);
    });
    std::vector<std::vector<std::string>> aloneRows;
    // Copied, not moved, since the full table below shows these rows again.
    for (const std::size_t i : alone) aloneRows.push_back(rows[i]);
    std::string labels;
    for (const std::string& l : table.labels) labels += (labels.empty() ? "" : ", ") + sheet.page.local(l);
    // The extract stands open and the complete table is folded under a summary that gives its
    // number of rows.
    return heading + "<p>" + sheet.w(Word::DilIntro, {labels}) + "</p>\n" + tableHtml(headings, aloneRows) +
           "<details><summary>" + sheet.w(Word::AllSettings, {std::to_string(rows.size())}) + "</summary>\n" +
           tableHtml(headings, rows) + "</details>\n";
}

std::string hexColour(std::uint32_t colour) {
    // Room for the number sign, six digits and the closing zero. The mask keeps the number to six
    // digits, so the text always fits; 0xFF00C0 becomes #FF00C0.
    char text[8];
    std::snprintf(text, sizeof(text), "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

// The symbol twice: enlarged as the plug-in stores it, and as a host draws it with the
// top-left colour transparent, each with a line saying which it is.
std::string symbolsHtml(const Sheet& sheet, const Switch& s) {
    // The name goes into an attribute, which can hold no markup, so it is escaped and not isolated
    // as in the heading.
    const std::string alt = escaped(s.item);
    return "<div class=\"symbols\"><figure><img class=\"symbol\" src=\"" + symbolFile(s.kind) + "\" alt=\"" + alt +
           "\"><figcaption>" + sheet.w(Word::CaptionStored, {std::to_string(s.placed.points.size())}) +
           "</figcaption></figure>\n<figure><img class=\"symbol keyed\" src=\"" + keyedSymbolFile(s.kind) +
           "\" alt=\"" + alt + "\"><figcaption>" + sheet.w(Word::CaptionKeyed) + "</figcaption></figure></div>\n";
}

// The bitmap's size and the colour a host keys out, for whoever draws it.
std::string bitmapHtml(const Sheet& sheet, const Switch& s) {
    const Symbol symbol = sheet.session.symbol(s.kind);
    // The top-left pixel is the colour made transparent in the keyed picture. Without pixels a
    // question mark takes its place and the size is still given.
    const std::string key = symbol.pixels ? hexColour(symbol.pixels->at(0, 0)) : "?";
    return sheet.w(Word::BitmapFacts,
                   {std::to_string(s.placed.width), std::to_string(s.placed.height), leftToRight(key)});
}

// Each connection point where the plug-in puts it, in pixels of the symbol: code, which
// runs left to right and wraps.
std::string pointPlacesHtml(const Switch& s) {
    std::string out;
    for (const Point& p : s.placed.points) {
        // Point 0 at 4, 10 and point 1 at 4, 30 read as 0 (4, 10), 1 (4, 30).
        out += (out.empty() ? "" : ", ") + std::to_string(p.number) + " (" + std::to_string(p.x) + ", " +
               std::to_string(p.y) + ")";
    }
    return code(out);
}

std::string controlHtml(const Sheet& sheet, const Control& c) {
    // Tested first, because a control that raised has no type worth describing. Types 1 and 3 have
    // sentences of their own, and another type is given by its number.
    if (c.raised) return sheet.w(Word::Raised, {escaped(raisedName(*c.raised))});
    if (c.type == 1) return sheet.w(Word::Control1);
    if (c.type == 3) {
        return sheet.w(Word::Control3, {number(c.low.value_or(0)), number(c.value.value_or(0)),
                                        sheet.page.local(c.label.value_or(""))});
    }
    return sheet.w(Word::Control0, {std::to_string(c.type)});
}

// The elements InitParCompo writes with the defaults, counted by type.
std::string elementsHtml(const Sheet& sheet, std::uint16_t kind) {
    // Asks the plug-in anew with the kind's default values, so the counts hold for an unchanged
    // switch.
    const Expansion x = sheet.session.expand(kind, sheet.session.defaults(kind), 0, 0, 9);
    if (x.raised) return sheet.w(Word::Raised, {escaped(raisedName(*x.raised))});
    // The map is ordered by type, so the list reads in ascending order whatever the sequence of
    // the elements: types 2, 1, 2 give one of type 1 and then two of type 2.
    std::map<std::uint16_t, std::size_t> byType;
    for (const Element& e : x.elements) ++byType[e.type];
    std::string out;
    for (const auto& [type, count] : byType) {
        out += (out.empty() ? "" : ", ") + sheet.w(Word::ElementsOf, {std::to_string(count), std::to_string(type)});
    }
    return out;
}

// The facts of the exports, apart: what a host's author or a library's integrator looks up.
std::string integratorsHtml(const Sheet& sheet, const Switch& s) {
    // The value is put in as HTML, so what the rows below pass must already be escaped or set as
    // code.
    const auto row = [&](Word name, const std::string& value) {
        return "<tr><th>" + sheet.w(name) + "</th><td>" + value + "</td></tr>\n";
    };
    // Empty for a switch that is not rotary or whose points do not follow the formula; its row is
    // then left out altogether.
    const std::string numbering = numberingHtml(s.truth, s.control, sheet.language);
    return "<section class=\"integrators\">\n" + sheet.heading(Word::HeadIntegrators) + "<table><tbody>\n" +
           row(Word::IntKind, std::to_string(s.kind)) + row(Word::IntEntry, std::to_string(s.kind + 1)) +
           row(Word::IntSchema, code(s.schema.raw)) + row(Word::IntControl, controlHtml(sheet, s.control)) +
           row(Word::IntElements, elementsHtml(sheet, s.kind)) + row(Word::IntBitmap, bitmapHtml(sheet, s)) +
           row(Word::IntPoints, pointPlacesHtml(s)) + (numbering.empty() ? "" : row(Word::IntNumbering, numbering)) +
           "</tbody></table>\n</section>\n";
}

Switch askAbout(const Sheet& sheet, std::uint16_t kind, const std::string& item) {
    // The order of the calls matters, since the session keeps state between them. The members in
    // the braces are filled in the order written, so the switch is placed before its schema is
    // asked for.
    Session& session = sheet.session;
    Switch s{.kind = kind,
             .item = item,
             .placed = session.place(kind, sheet.language),
             .schema = session.schema(kind, sheet.language),
             .control = {},
             .truth = {}};
    const std::vector<std::string> defaults = session.defaults(kind);
    // Placed a second time so that the page's language is the last one stored when control is
    // asked; without it the label could come in another language.
    session.place(kind, sheet.language);  // the control's label is in the language last stored
    // Asked with the default of the first parameter, or with an empty text where the kind has no
    // parameters.
    s.control = session.control(kind, defaults.empty() ? "" : defaults[0]);
    s.truth = truthTable(session, kind, sheet.language);
    return s;
}

std::string componentHtml(const Sheet& sheet, std::uint16_t kind, const std::string& item) {
    // One set of answers serves the symbol, the behaviour, the wiring and the tables, so they
    // agree with each other.
    const Switch s = askAbout(sheet, kind, item);
    const std::string k = std::to_string(kind);
    // The id is the target of the links that pageHtml writes at the top, so both must be built
    // alike. IMAG1 is the icon of the page, so the switches start at IMAG2: kind 0 has IMAG2.png
    // and kind 3 has IMAG5.png.
    std::string out = "<section class=\"component\" id=\"kind-" + k + "\">\n<h2><img class=\"icon\" src=\"IMAG" +
                      std::to_string(kind + 2) + ".png\" alt=\"" + escaped(item) + "\">" + sheet.page.local(item) +
                      "</h2>\n<div class=\"columns\">\n" + symbolsHtml(sheet, s);
    // The two closing tags end the text column and then the row of columns, so that the tables
    // after them take the full width of the page.
    out += "<div class=\"about\">\n" + sheet.heading(Word::HeadBehaviour) +
           behaviourHtml(s.truth, s.control, sheet.language, sheet.page) +
           wiringHtml(s.truth, s.control, sheet.language) + "</div>\n</div>\n";
    out += sheet.heading(Word::HeadParameters) + parametersHtml(sheet, s);
    out += sheet.heading(Word::HeadPoints) + pointsHtml(sheet, s);
    out += truthHtml(sheet, s.truth) + integratorsHtml(sheet, s) + "</section>\n";
    return out;
}

std::string pageHtml(Session& session, std::uint16_t language) {
    const hostsim::LanguageFacts& facts = hostsim::languageFacts(language);
    // Language and direction are set once here and reach each part of the page through the sheet.
    const Sheet sheet{session, language, {facts.tag, facts.rightToLeft}};
    const Identity id = session.identity();
    const std::uint32_t kinds = session.kindCount();
    const std::optional<Catalogue> palette = session.palette(language);
    // Both loops below index the catalogue by kind, which is valid only if it has exactly one item
    // for each kind.
    if (!palette || palette->items.size() != kinds) throw SetupError("the plug-in gave no catalogue in this language");
    const std::string library = id.texts.libraryName + " " + id.texts.version;
    const std::string page = hostsim::utf8(palette->page);
    // The title is plain text to a browser, so its parts are escaped only, while the heading below
    // isolates the same texts.
    std::string out = "<!DOCTYPE html>\n<html " + sheet.page.htmlAttributes() +
                      ">\n<head>\n<meta charset=\"utf-8\">\n" + "<title>" + escaped(page) + " &mdash; " +
                      escaped(library) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    // The library's name and version stay left to right also on a page that runs the other way.
    out += "<h1><img class=\"icon\" src=\"IMAG1.png\" alt=\"" + escaped(page) + "\">" + leftToRight(library) + ": " +
           sheet.page.local(page) + "</h1>\n";
    out += "<p>" + sheet.w(Word::Intro, {sheet.w(Word::LanguageName)}) + "</p>\n<nav>";
    // Links come in the order of the kinds, the same order in which the second loop writes the
    // sections.
    for (std::uint32_t kind = 0; kind < kinds; ++kind) {
        out += "<a href=\"#kind-" + std::to_string(kind) + "\">" +
               sheet.page.local(hostsim::utf8(palette->items[kind])) + "</a>";
    }
    out += "</nav>\n";
    for (std::uint32_t kind = 0; kind < kinds; ++kind) {
        out += componentHtml(sheet, static_cast<std::uint16_t>(kind), hostsim::utf8(palette->items[kind]));
    }
    out += "<footer class=\"integrators\">" + sheet.heading(Word::HeadIntegrators) + "<p>" +
           sheet.w(Word::IntProvenance) + "</p></footer>\n";
    return out + "</body>\n</html>\n";
}

}  // namespace

Report datasheetReport(Session& session, const Options& options) {
    const std::string folder = outputFolder(options.out);
    // Written into the folder of the page, because the page names its pictures by file name alone.
    const std::vector<Picture> pictures = writePictures(session, folder);
    // The whole page is built before index.html is written, so an error while asking the plug-in
    // leaves no half-written page.
    const std::string html = pageHtml(session, options.language);
    // The text is handed over as bytes, in the UTF-8 that the page's head declares.
    writeFile(folder + "index.html", std::vector<std::uint8_t>(html.begin(), html.end()));
    Report r;
    r.text = field("language", languageText(options.language)) + "  wrote " + folder + "index.html and " +
             std::to_string(pictures.size()) + " pictures beside it\n";
    Json files = Json::array();
    // Lists the pictures only; the page has a member of its own below.
    for (const Picture& p : pictures) files.push(pictureJson(p));
    r.json.set("language", languageJson(options.language));
    r.json.set("folder", folder).set("page", folder + "index.html").set("files", files);
    return r;
}

}  // namespace refhost
