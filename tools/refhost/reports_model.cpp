// The expansion into elements and what the solver would see of it.
#include <algorithm>

#include "reports.h"
#include "text_table.h"

namespace refhost {
namespace {

// Number 3, flag 0 and point 2 read "(3,0)@2". Any negative point is shown as -1, while pinJson
// keeps the value itself.
std::string pinText(const ElementPin& pin) {
    return "(" + std::to_string(pin.number) + "," + std::to_string(pin.flag) + ")@" +
           (pin.point < 0 ? std::string("-1") : std::to_string(pin.point));
}

// `set` returns a reference to the temporary object; returning it copies the Json, whose shared
// pointer keeps the members alive.
Json pinJson(const ElementPin& pin) {
    return Json::object()
        .set("number", Json(static_cast<unsigned>(pin.number)))
        .set("flag", Json(static_cast<unsigned>(pin.flag)))
        .set("point", Json(static_cast<int>(pin.point)));
}

// The fields every element must carry the same way; a difference is named.
std::string commonFieldsNote(const Element& e) {
    // Stays empty when nothing differs. Each note starts with a blank, so several can follow one
    // another in the one cell.
    std::string note;
    if (e.pinCount != 2) note += " PinCount " + std::to_string(e.pinCount);
    if (e.componentIndex != 0) note += " ComponentIndex " + std::to_string(e.componentIndex);
    if (e.reserved != 0) note += " offset 12 not 0";
    if (e.pins[0].tag != host::element::kRecordTag || e.pins[1].tag != host::element::kRecordTag) note += " pin tag";
    // Values 0 to 4 have columns of their own in the table; these five have none, so a value other
    // than 0 would go unseen without the note.
    for (int i = 5; i < 10; ++i) {
        if (e.values[i] != 0.0) note += " Values[" + std::to_string(i) + "] not 0";
    }
    return note;
}

// Carries the whole of `values`, where the text table shows the first five.
Json elementJson(const Element& e) {
    Json values = Json::array();
    for (const double v : e.values) values.push(v);
    Json pins = Json::array();
    pins.push(pinJson(e.pins[0])).push(pinJson(e.pins[1]));
    return Json::object()
        .set("slot", Json(static_cast<unsigned>(e.slot)))
        .set("number", Json(static_cast<unsigned>(e.number)))
        .set("type", Json(static_cast<unsigned>(e.type)))
        .set("componentIndex", Json(e.componentIndex))
        .set("pinCount", Json(static_cast<unsigned>(e.pinCount)))
        .set("pins", pins)
        .set("values", values);
}

// Every row has the same keys: "raised" is null for a setting that went through, and the groups
// and notes are written for a raised one too.
Json truthRowsJson(const TruthTable& table) {
    Json rows = Json::array();
    for (const TruthRow& row : table.rows) {
        Json notes = Json::array();
        for (const std::string& note : row.joined.notes) notes.push(note);
        rows.push(Json::object()
                      .set("setting", row.setting.label)
                      .set("groups", groupsJson(row.joined.groups))
                      .set("notes", notes)
                      .set("raised", row.raised ? Json(raisedName(*row.raised)) : Json()));
    }
    return rows;
}

void addTruthRow(Table& shown, const TruthRow& row) {
    // A raised error takes the place of the groups; the notes follow in either case.
    std::string joined = row.raised ? "raised the " + raisedName(*row.raised) : groupsText(row.joined.groups);
    for (const std::string& note : row.joined.notes) joined += "  [" + note + "]";
    shown.row({row.setting.label, joined});
}

// Each setting with one F alone (all others T) into `shown`, then the one of all T; what
// the setting with F at k joins, by k.
std::vector<PointGroups> eachFalseAlone(const TruthTable& table, Table& shown) {
    // The first row gives the label length for all, so the table must not be empty; truthReport
    // comes here only with more than 16 rows.
    const std::string allTrue(table.rows.front().setting.label.size(), 'T');
    std::vector<PointGroups> alone;
    for (std::size_t k = 0; k < allTrue.size(); ++k) {
        // With eight contacts, k = 2 looks for "TTFTTTTT".
        std::string label = allTrue;
        label[k] = 'F';
        for (const TruthRow& row : table.rows) {
            if (row.setting.label == label) {
                addTruthRow(shown, row);
                // The place in `alone` is what ties these groups to contact k, so a raised row is
                // added as well. This holds as long as each label with a single F occurs once in
                // the table.
                alone.push_back(row.joined.groups);
            }
        }
    }
    // The setting of all T is shown for comparison, but stays out of `alone`, as it belongs to no
    // contact.
    for (const TruthRow& row : table.rows) {
        if (row.setting.label == allTrue) addTruthRow(shown, row);
    }
    return alone;
}

// How many settings join exactly the union of what their F contacts join alone; the
// others go into `exceptions`.
std::size_t settingsAsTheirContacts(const TruthTable& table, const std::vector<PointGroups>& alone, Table& exceptions) {
    std::size_t agree = 0;
    for (const TruthRow& row : table.rows) {
        PointGroups expected;
        for (std::size_t k = 0; k < alone.size() && k < row.setting.label.size(); ++k) {
            // The groups are put side by side, not merged: with F at 0 and 2, {1,16} and {3,14}
            // are expected as two groups. Contacts that share a point would therefore make the
            // setting an exception. All T expects no groups.
            if (row.setting.label[k] == 'F') expected.insert(expected.end(), alone[k].begin(), alone[k].end());
        }
        std::sort(expected.begin(), expected.end());
        // The comparison goes by order, so it counts on the row's groups being sorted as
        // `expected` is. A raised error or a note rules a setting out even when the groups match.
        if (!row.raised && row.joined.notes.empty() && row.joined.groups == expected) {
            ++agree;
        } else {
            exceptions.row({row.setting.label, groupsText(row.joined.groups)});
        }
    }
    return agree;
}

}  // namespace

Report expandReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t counter,
                    std::uint16_t slot, std::uint16_t language) {
    // Runs the expansion and leaves the wording to describeExpansion, which only reads the
    // finished record and so also serves an expansion run elsewhere.
    return describeExpansion(kind, session.expand(kind, paramTextsFor(session, kind, values), counter, slot, language));
}

Report describeExpansion(std::uint16_t kind, const Expansion& x) {
    Report r;
    std::string texts;
    Json paramTexts = Json::array();
    for (const std::string& t : x.paramTexts) {
        // Each text gets its ";" back, the last one too, so "1" and "2" show as "1;2;".
        texts += t + ";";
        paramTexts.push(t);
    }
    // A raised error comes before the result, which is then not shown as true or false.
    r.text = field("ParamTexts", quoted(texts)) + field("InitParCompo", x.raised        ? "no result (raised)"
                                                                        : x.result != 0 ? "true"
                                                                                        : "false");
    for (const std::string& report : x.reports) r.text += "  host window was shown: " + quoted(report) + "\n";
    if (x.raised) r.text += raisedLine(*x.raised);
    r.text += field("counter", std::to_string(x.counterBefore) + " -> " + std::to_string(x.counterAfter)) +
              field("slot", std::to_string(x.slotBefore) + " -> " + std::to_string(x.slotAfter)) +
              field("elements", std::to_string(x.elements.size())) + "\n";
    Table table({"slot", "number", "type", "pin 0 (number,flag)@point", "pin 1", "State", "Until", "MaxVoltage",
                 "MaxCurrent", "PositionNumber", "note"});
    Json elements = Json::array();
    for (const Element& e : x.elements) {
        // The cells follow the order of the headings above; a new column has to be added in both
        // places. The note stays empty for an element whose common fields are as expected.
        table.row({std::to_string(e.slot), std::to_string(e.number), std::to_string(e.type), pinText(e.pins[0]),
                   pinText(e.pins[1]), number(e.values[0]), number(e.values[1]), number(e.values[2]),
                   number(e.values[3]), number(e.values[4]), commonFieldsNote(e)});
        elements.push(elementJson(e));
    }
    // Without elements the table and its legend are left out; the JSON still has an empty
    // "elements" array.
    if (!table.empty()) {
        r.text += table.render() +
                  "  A pin shows (element number, flag)@connection point; -1: tied through the pair it shares\n"
                  "  with a pin of its pole's or circuit's first element. Type 11 conducts when State is 0;\n"
                  "  type 30000 when its PositionNumber equals State.\n";
    }
    Json reports = Json::array();
    for (const std::string& report : x.reports) reports.push(report);
    // "result" is written even after a raised error, so a reader of the JSON has to look at
    // "raised" first.
    r.json.set("kind", kind).set("paramTexts", paramTexts).set("result", x.result != 0);
    r.json.set("counterBefore", Json(static_cast<unsigned>(x.counterBefore)))
        .set("counterAfter", Json(static_cast<unsigned>(x.counterAfter)));
    r.json.set("slotBefore", Json(static_cast<unsigned>(x.slotBefore)))
        .set("slotAfter", Json(static_cast<unsigned>(x.slotAfter)));
    r.json.set("reports", reports).set("raised", x.raised ? Json(raisedName(*x.raised)) : Json());
    r.json.set("elements", elements);
    return r;
}

Report truthReport(Session& session, std::uint16_t kind, bool all) {
    const TruthTable table = truthTable(session, kind);
    Report r;
    r.json.set("kind", kind).set("points", table.pointCount).set("setting", table.settingName);
    // The JSON gets every row whatever `all` says; only the text is shortened.
    r.json.set("rows", truthRowsJson(table));
    // Up to 16 settings, as four two-way contacts give, are listed in full; eight contacts give
    // 256 and are summed up unless `all` is set.
    const bool compact = !all && table.rows.size() > 16;
    Table shown({compact ? "setting" : table.settingName, "points joined"});
    if (!compact) {
        for (const TruthRow& row : table.rows) addTruthRow(shown, row);
        r.text = shown.render();
        return r;
    }
    // Many settings of independent Booleans: show each one alone, then whether every
    // setting joins exactly the union of those.
    r.text = "  " + std::to_string(table.rows.size()) + " settings of " + table.settingName +
             " (T true, F false, in that order); each F alone:\n";
    // This also fills `shown`, so it has to run before the table is rendered.
    const std::vector<PointGroups> alone = eachFalseAlone(table, shown);
    r.text += shown.render();
    Table exceptions({"setting", "points joined"});
    // Fills `exceptions` on the way; the table is shown below only if some setting went into it.
    const std::size_t agree = settingsAsTheirContacts(table, alone, exceptions);
    r.text +=
        "  settings whose joined points are exactly those of their F contacts together: " + std::to_string(agree) +
        " of " + std::to_string(table.rows.size()) + "\n";
    if (!exceptions.empty()) r.text += exceptions.render();
    r.text += "  (--all lists every setting)\n";
    // Written for the shortened form only: with `all`, or with few settings, the key is absent.
    r.json.set("independentSettings", Json(static_cast<unsigned>(agree)));
    return r;
}

}  // namespace refhost
