// The parameter schema and the checking of what the user typed.
#include "reports.h"
#include "rules.h"
#include "text_table.h"

namespace refhost {
namespace {

// A letter other than f, b or i gives "?", so a schema entry with an unexpected type still gets
// its row in the table.
const char* typeName(char type) {
    return type == 'f' ? "floating point" : type == 'b' ? "Boolean" : type == 'i' ? "integer" : "?";
}

// What became of one value, from what the plug-in wrote back and, for electrical values,
// what the value-text library itself makes of the text.
std::string verdict(Session& session, const ValueRule& rule, const std::string& before, const std::string& after) {
    // The library reads the typed text, not the text that came back, so the reason given for a
    // failure speaks of what the user entered.
    if (rule.electrical) {
        const ValueReading reading = session.readValue(before);
        // "changed" covers the results the rule does not predict. With fallback "0", a typed value
        // the library cannot read is "failed" when "0" comes back and "changed" when anything else
        // does.
        if (!reading.valid) return after == rule.fallback ? "failed: no value -> " + quoted(after) : "changed";
        if (reading.number < 0) {
            return after == rule.fallback ? "failed: reads as " + number(reading.number) + " -> " + quoted(after)
                                          : "changed";
        }
        // Only readable values of zero or more get this far. Equality is tested before the normal
        // form, so a text that is already in normal form counts as kept, not as rewritten.
        if (after == before) return "met: kept (" + number(reading.number) + ")";
        return after == reading.normalForm ? "met: rewritten into the normal form (" + number(reading.number) + ")"
                                           : "changed";
    }
    // Without the library, the verdict rests on comparing texts alone. For a rule with fallback
    // "0", typed "2" and written "0" is a failure, but typed "0" and written "0" is "met: kept",
    // since equality is tested first.
    if (after == before) return "met: kept";
    return after == rule.fallback ? "failed -> fallback " + quoted(after) : "changed";
}

}  // namespace

Report schemaReport(Session& session, std::uint16_t kind, std::uint16_t language) {
    const Schema schema = session.schema(kind, language);
    Report r;
    // A raised schema call is reported alone, before any text or JSON of the normal report is
    // built.
    if (schema.raised) return raisedReport(*schema.raised);
    r.text = "  GetValCompo wrote:\n    " + quoted(schema.raw) + "\n\n";
    Table table({"value", "label", "type", "default", "unit"});
    Json entries = Json::array();
    for (std::size_t i = 0; i < schema.entries.size(); ++i) {
        const SchemaEntry& e = schema.entries[i];
        // The std::string in the middle is needed: two plain character pointers cannot be joined
        // with +.
        table.row({std::to_string(i), e.label, typeName(e.type) + std::string(" (") + e.typeAndDefault + ")",
                   quoted(e.defaultValue), e.unit.empty() ? "(none)" : e.unit});
        // The JSON keeps the type as its single letter and an empty unit as empty; the words and
        // "(none)" are for the table only.
        entries.push(Json::object()
                         .set("label", e.label)
                         .set("type", std::string(1, e.type))
                         .set("default", e.defaultValue)
                         .set("unit", e.unit));
    }
    r.text += table.render();
    r.json.set("kind", kind).set("language", language).set("raw", schema.raw).set("entries", entries);
    return r;
}

// Running the check and describing it are separate, so a Checked obtained elsewhere can go through
// describeCheck and give the same report.
Report checkReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t language) {
    return describeCheck(session, kind, session.check(kind, values, language));
}

// The report can end at three depths: after a raised fault, after a shown host window, or with the
// full comparison of values. Only the last sets "values" in the JSON, so a reader of it must allow
// for that key being absent.
Report describeCheck(Session& session, std::uint16_t kind, const Checked& checked) {
    const std::vector<ValueRule> rules = validationRules(kind);
    Report r;
    r.text = field("typed", quoted(checked.before)) + field("after CtlValCompo", quoted(checked.after));
    r.json.set("kind", kind).set("before", checked.before).set("after", checked.after);
    // Shown windows are written before the test for a raised fault, so a call that did both
    // reports both.
    for (const std::string& report : checked.reports) r.text += "  host window was shown: " + quoted(report) + "\n";
    Json reports = Json::array();
    for (const std::string& report : checked.reports) reports.push(report);
    r.json.set("reports", reports);
    const std::vector<std::string> before = splitValues(checked.before);
    if (checked.raised) {
        // The two counts let the reader compare the length of the list with the reach of the
        // rules: two values typed for kind 3 stand against 10 rules.
        r.text += raisedLine(*checked.raised) + "  (" + std::to_string(before.size()) + " values; the rules of kind " +
                  std::to_string(kind) + " reach " + std::to_string(rules.size()) + ")\n";
        r.json.set("raised", raisedName(*checked.raised));
        return r;
    }
    // Once a host window was shown, the values are not judged one by one.
    if (!checked.reports.empty()) return r;
    const std::vector<std::string> after = splitValues(checked.after);
    Table table({"value", "typed", "written back", "rule", "outcome"});
    Json list = Json::array();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The buffer can come back with fewer values than were typed. The marker then goes to
        // verdict like any other text: a typed "3" under the rule with fallback "5" comes out as
        // "changed".
        const std::string out = i < after.size() ? after[i] : "(cut)";
        // Rules and values are paired by index. Kinds 0 to 2 have four rules, so the value at
        // index 4 gets rule "none" and no verdict is taken.
        const bool checkedValue = i < rules.size();
        const std::string rule = checkedValue ? rules[i].text + ", else " + quoted(rules[i].fallback) : "none";
        const std::string outcome = checkedValue ? verdict(session, rules[i], before[i], out) : "carried over";
        table.row({std::to_string(i), quoted(before[i]), quoted(out), rule, outcome});
        list.push(Json::object()
                      .set("typed", before[i])
                      .set("written", out)
                      .set("rule", checkedValue ? Json(rules[i].text) : Json())
                      .set("outcome", outcome));
    }
    if (before.empty()) r.text += "  no value ends with \";\": the list is empty and the buffer was not written\n";
    if (!table.empty()) r.text += "\n" + table.render();
    r.json.set("values", list);
    return r;
}

}  // namespace refhost
