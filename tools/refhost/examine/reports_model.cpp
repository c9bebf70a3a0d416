// The expansion into elements and what the solver would see of it.
#include <algorithm>

#include "hostsim/host_records.h"
#include "refhost/examine/reports.h"
#include "refhost/examine/roles.h"
#include "refhost/output/text_table.h"

namespace refhost {
namespace {

std::string pinText(const ElementPin& pin) {
    // Number 3, flag 1 and point 5 give "(3,1)@5". A negative point of any size prints as -1, so
    // the text marks the same pins as tied that pinJson writes as null.
    return "(" + std::to_string(pin.number) + "," + std::to_string(pin.flag) + ")@" +
           (pin.point < 0 ? std::string("-1") : std::to_string(pin.point));
}

// A pin's point is null where the plug-in wrote -1: the pin is tied through its pair.
Json pinJson(const ElementPin& pin) {
    return Json::object()
        .set("number", Json(static_cast<unsigned>(pin.number)))
        .set("flag", Json(static_cast<unsigned>(pin.flag)))
        .set("point", pin.point < 0 ? Json() : Json(static_cast<int>(pin.point)));
}

// The ten values by the names of their fields; the last five have none.
Json valuesJson(const double (&values)[10]) {
    Json unnamed = Json::array();
    // The array starts at values[5], so its element 0 is values[5] and its element 4 is values[9].
    // commonFieldsNote names any of these that is not zero.
    for (std::size_t i = 5; i < 10; ++i) unnamed.push(values[i]);
    return Json::object()
        .set("state", values[0])
        .set("until", values[1])
        .set("maxVoltage", values[2])
        .set("maxCurrent", values[3])
        .set("positionNumber", values[4])
        .set("values5to9", unnamed);
}

// Both pins are written whatever pinCount says, and pinCount goes out beside them, so a count
// other than 2 stays visible. The reserved field and the pin tags are not written here; a wrong
// one shows up only in the text, through commonFieldsNote.
Json elementJson(const Element& e) {
    Json pins = Json::array();
    pins.push(pinJson(e.pins[0])).push(pinJson(e.pins[1]));
    return Json::object()
        .set("slot", Json(static_cast<unsigned>(e.slot)))
        .set("number", Json(static_cast<unsigned>(e.number)))
        .set("type", Json(static_cast<unsigned>(e.type)))
        .set("componentIndex", Json(e.componentIndex))
        .set("pinCount", Json(static_cast<unsigned>(e.pinCount)))
        .set("pins", pins)
        .set("values", valuesJson(e.values));
}

// The fields every element must carry the same way; a difference is named.
std::string commonFieldsNote(const Element& e) {
    // Each part begins with a space and is added only for a difference, so an empty note means the
    // element is as expected; elementsTable relies on that. An element with pinCount 3 and
    // values[7] of 1 gives " PinCount 3 Values[7] not 0".
    std::string note;
    if (e.pinCount != 2) note += " PinCount " + std::to_string(e.pinCount);
    if (e.componentIndex != 0) note += " ComponentIndex " + std::to_string(e.componentIndex);
    if (e.reserved != 0) note += " offset 12 not 0";
    if (e.pins[0].tag != hostsim::element::kRecordTag || e.pins[1].tag != hostsim::element::kRecordTag)
        note += " pin tag";
    for (int i = 5; i < 10; ++i) {
        // The comparison is exact, without a tolerance: a tiny remainder or a NaN is noted, while
        // a negative zero passes as zero.
        if (e.values[i] != 0.0) note += " Values[" + std::to_string(i) + "] not 0";
    }
    return note;
}

}  // namespace

// The typed values become parameter texts before the expansion runs, and counter and slot are
// handed on as its starting values. The wording is left to describeExpansion, which needs no
// session and so can also describe an Expansion obtained elsewhere.
Report expandReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t counter,
                    std::uint16_t slot, std::uint16_t language) {
    return describeExpansion(kind, language,
                             session.expand(kind, paramTextsFor(session, kind, values), counter, slot, language));
}

namespace {

// The elements as a table; the note column only where an element needs one.
std::string elementsTable(const std::vector<Element>& elements) {
    // The elements are gone through once beforehand because the headings are fixed when the table
    // is built, and a single element with a note is enough to need the extra column.
    bool notes = false;
    for (const Element& e : elements) notes = notes || !commonFieldsNote(e).empty();
    std::vector<std::string> headings = {"slot",  "number", "type",       "pin 0",      "pin 1",
                                         "State", "Until",  "MaxVoltage", "MaxCurrent", "PositionNumber"};
    if (notes) headings.emplace_back("note");
    Table table(headings);
    for (const Element& e : elements) {
        std::vector<std::string> row = {std::to_string(e.slot), std::to_string(e.number), std::to_string(e.type),
                                        pinText(e.pins[0]),     pinText(e.pins[1]),       number(e.values[0]),
                                        number(e.values[1]),    number(e.values[2]),      number(e.values[3]),
                                        number(e.values[4])};
        // An element without a note still gets an empty cell here, which keeps each row as long as
        // the headings.
        if (notes) row.push_back(commonFieldsNote(e));
        table.row(row);
    }
    // Without elements the legend below the table is dropped too, and describeExpansion ends with
    // its count of 0.
    if (table.empty()) return "";
    return table.render() +
           "  A pin shows (element number, flag)@connection point; -1: tied through the pair it shares\n"
           "  with a pin of its pole's or circuit's first element. Type 11 conducts when State is 0;\n"
           "  type 30000 when its PositionNumber equals State.\n";
}

}  // namespace

// Text and JSON are built side by side from x alone. A raise does not end the report early: the
// counters, the slots and whatever elements x holds are still shown, so one can see how far the
// plug-in got.
Report describeExpansion(std::uint16_t kind, std::uint16_t language, const Expansion& x) {
    Report r;
    std::string texts;
    Json paramTexts = Json::array();
    for (const std::string& t : x.paramTexts) {
        // The text form ends each parameter with ";", so "5" and "T" read "5;T;", while the JSON
        // keeps them as separate strings.
        texts += t + ";";
        paramTexts.push(t);
    }
    // The raise is tested before the result, because a call that raised returned nothing and
    // x.result then says neither true nor false.
    r.text = field("language", languageText(language)) + field("ParamTexts", quoted(texts)) +
             field("InitParCompo", x.raised        ? "no result (raised)"
                                   : x.result != 0 ? "true"
                                                   : "false");
    for (const std::string& report : x.reports) r.text += "  host window was shown: " + quoted(report) + "\n";
    if (x.raised) r.text += raisedLine(*x.raised);
    r.text += field("counter", std::to_string(x.counterBefore) + " -> " + std::to_string(x.counterAfter)) +
              field("slot", std::to_string(x.slotBefore) + " -> " + std::to_string(x.slotAfter)) +
              field("elements", std::to_string(x.elements.size())) + "\n" + elementsTable(x.elements);
    Json elements = Json::array();
    for (const Element& e : x.elements) elements.push(elementJson(e));
    r.json.set("kind", kind).set("language", languageJson(language)).set("paramTexts", paramTexts);
    r.json.set("result", resultJson(x.result, x.raised));
    r.json.set("counterBefore", Json(static_cast<unsigned>(x.counterBefore)))
        .set("counterAfter", Json(static_cast<unsigned>(x.counterAfter)));
    r.json.set("slotBefore", Json(static_cast<unsigned>(x.slotBefore)))
        .set("slotAfter", Json(static_cast<unsigned>(x.slotAfter)));
    r.json.set("reports", reportsJson(x.reports)).set("raised", raisedJson(x.raised));
    r.json.set("elements", elements);
    return r;
}

namespace {

std::string joinedText(const TruthRow& row) {
    // A raised row shows the exception in place of its groups, but its notes are still appended,
    // each in its own brackets.
    std::string joined = row.raised ? "raised the " + raisedName(*row.raised) : groupsText(row.joined.groups);
    for (const std::string& note : row.joined.notes) joined += "  [" + note + "]";
    return joined;
}

// The number of Boolean settings whose joined points are exactly those their closed
// contacts join alone; nothing for a position switch.
std::optional<std::size_t> independentSettings(const TruthTable& table, Table* exceptions) {
    // Callers must tell "does not apply" from "none agree": truthJson writes this empty result as
    // null, and a count of 0 as 0.
    if (table.positional() || table.rows.empty()) return std::nullopt;
    const std::string allTrue(table.labels.size(), 'T');
    std::vector<PointGroups> alone(table.labels.size());
    for (const TruthRow& row : table.rows) {
        const auto f = row.setting.label.find('F');
        // The first and the last F being the same place means exactly one contact is closed. "TFT"
        // stores its groups in alone[1]; "FFT" and "TTT" are passed over. Letters stand in the
        // order of table.labels, so the place of the letter is the index of the contact.
        if (f != std::string::npos && row.setting.label.rfind('F') == f) alone[f] = row.joined.groups;
    }
    std::size_t agree = 0;
    for (const TruthRow& row : table.rows) {
        PointGroups expected;
        for (std::size_t k = 0; k < alone.size() && k < row.setting.label.size(); ++k) {
            // With alone[0] = {0,1} and alone[1] = {2,3}, the setting "FFT" is expected to join
            // {0,1} and {2,3}, and "TTT" nothing. Groups are put side by side and never merged: if
            // two contacts share a point, as {0,1} and {1,2} do, a row that joins {0,1,2} counts
            // as an exception.
            if (row.setting.label[k] == 'F') expected.insert(expected.end(), alone[k].begin(), alone[k].end());
        }
        // The groups were gathered in contact order, but the comparison below goes place by place.
        // Sorting takes the contact order out of it; the groups of a row must be in ascending
        // order as well to match.
        std::sort(expected.begin(), expected.end());
        // A row that raised or carries a note never counts as agreeing, even if its groups match.
        if (!row.raised && row.joined.notes.empty() && row.joined.groups == expected) {
            ++agree;
        } else if (exceptions != nullptr) {
            exceptions->row({row.setting.label, groupsText(row.joined.groups)});
        }
    }
    return agree;
}

// Many settings of independent Booleans: each one alone (all others T), all T, then
// whether every setting joins exactly the union of those.
std::string compactTruthText(const TruthTable& table) {
    std::string out = paragraph(std::to_string(table.rows.size()) + " settings of " + table.settingName +
                                    " (T true, F false, in that order); each F alone:",
                                2);
    Table shown({"setting", "points joined"});
    const std::string allTrue(table.labels.size(), 'T');
    // The loop runs one step past the last label, and that step leaves the label all T. Three
    // labels give FTT, TFT, TTF and then TTT. Rows are looked up by label, so their order in the
    // table does not matter, and a setting without a row is left out.
    for (std::size_t k = 0; k <= table.labels.size(); ++k) {
        std::string label = allTrue;
        if (k < label.size()) label[k] = 'F';
        for (const TruthRow& row : table.rows) {
            if (row.setting.label == label) shown.row({row.setting.label, joinedText(row)});
        }
    }
    out += shown.render();
    Table exceptions({"setting", "points joined"});
    // This call also fills exceptions, so it has to come before the check whether that table is
    // empty.
    const std::size_t agree = independentSettings(table, &exceptions).value_or(0);
    out += "  settings whose joined points are exactly those of their F contacts together: " + std::to_string(agree) +
           " of " + std::to_string(table.rows.size()) + "\n";
    if (!exceptions.empty()) out += exceptions.render();
    return out + "  (--all lists every setting)\n";
}

std::string rolesText(const TruthTable& table) {
    Table roles({"point", "role"});
    for (const PointRole& role : pointRoles(table)) {
        // The label function returns its argument unchanged, so contacts and settings appear
        // exactly as the table spells them. No language is passed, which leaves roleText at its
        // default.
        roles.row(
            {std::to_string(role.point), roleText(role, table, [](std::string_view t) { return std::string(t); })});
    }
    return "\n  What each connection point is for, from the settings above:\n" + roles.render();
}

// Every row is written here, including those compactTruthText leaves out of the text, so the JSON
// does not depend on how the text was shortened.
Json truthJson(const TruthTable& table, std::uint16_t language) {
    Json rows = Json::array();
    for (const TruthRow& row : table.rows) {
        Json notes = Json::array();
        for (const std::string& note : row.joined.notes) notes.push(note);
        rows.push(Json::object()
                      .set("setting", row.setting.label)
                      .set("groups", groupsJson(row.joined.groups))
                      .set("notes", notes)
                      .set("raised", raisedJson(row.raised)));
    }
    Json roles = Json::array();
    for (const PointRole& role : pointRoles(table)) roles.push(roleJson(role, table));
    // Only the count is wanted, so no exceptions table is passed; the rows above already hold the
    // details.
    const auto agree = independentSettings(table, nullptr);
    return Json::object()
        .set("kind", table.kind)
        .set("language", languageJson(language))
        .set("pointCount", table.pointCount)
        .set("settingName", table.settingName)
        .set("rows", rows)
        .set("roles", roles)
        .set("independentSettings", agree ? Json(static_cast<unsigned>(*agree)) : Json());
}

}  // namespace

Report truthReport(Session& session, std::uint16_t kind, std::uint16_t language, bool all) {
    // The table is obtained once and shared by the JSON, the settings and the roles, so the three
    // describe the same run.
    const TruthTable table = truthTable(session, kind, language);
    Report r;
    r.json = truthJson(table, language);
    r.text = field("language", languageText(language));
    // Sixteen rows, all the settings of four Booleans, are still listed in full; the 32 of five
    // Booleans take the compact form unless all is set. The flag changes the text alone.
    if (!all && table.rows.size() > 16) {
        r.text += compactTruthText(table);
    } else {
        Table shown({table.settingName, "points joined"});
        for (const TruthRow& row : table.rows) shown.row({row.setting.label, joinedText(row)});
        r.text += shown.render();
    }
    r.text += rolesText(table);
    return r;
}

}  // namespace refhost
