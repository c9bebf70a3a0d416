// The parameter schema and the checking of what the user typed.
#include "hostsim/text_conversion.h"
#include "refhost/examine/reports.h"
#include "refhost/examine/rules.h"
#include "refhost/output/text_table.h"

namespace refhost {
namespace {

// The letters come from the plug-in's own schema text, so an unknown one is shown as "?" and does
// not stop the report.
const char* typeName(char type) {
    return type == 'f' ? "floating point" : type == 'b' ? "Boolean" : type == 'i' ? "integer" : "?";
}

// What became of one value, from what the plug-in wrote back and, for a number, what the
// value-text library itself makes of the text.
std::string verdict(Session& session, const LearnedRule& rule, const std::string& before, const std::string& after) {
    // The order of the tests decides the outcome. This one comes first, so typing the default
    // itself counts as met and not as a failure.
    if (after == before) return "met: kept";
    const ValueReading reading = rule.type == 'f' ? session.readValue(before) : ValueReading{};
    // The library may spell the same number differently, which is still a value accepted. The test
    // stands before the one for the default, so a normal form that happens to equal the default
    // counts as met.
    if (reading.valid && after == reading.normalForm) return "met: normal form (" + number(reading.number) + ")";
    // What was written back is neither the typed text, its normal form nor the default, so no rule
    // explains it.
    if (after != rule.fallback) return "changed";
    if (rule.type != 'f') return "failed: the default";
    if (!reading.valid) return "failed: no value, the default";
    // The text is a number, yet the default replaced it, so the rule turned the number down. With
    // a default of 10, a typed -5 that comes back as 10 gives "failed: reads as -5, the default".
    return "failed: reads as " + number(reading.number) + ", the default";
}

}  // namespace

Report schemaReport(Session& session, std::uint16_t kind, std::uint16_t language) {
    const Schema schema = session.schema(kind, language);
    Report r;
    r.text = field("language", languageText(language));
    r.json.set("kind", kind).set("language", languageJson(language)).set("raised", raisedJson(schema.raised));
    // Without a schema text there is nothing to quote or list. The keys are set to null so that a
    // raise can be told from a schema without entries, which gives an empty array.
    if (schema.raised) {
        r.text += raisedLine(*schema.raised);
        r.json.set("raw", Json()).set("entries", Json());
        return r;
    }
    r.text += "  GetValCompo wrote:\n" + quotedText(schema.raw, 4) + "\n";
    // The problem is reported and the table still follows, with the entries the schema holds.
    if (!schema.problem.empty()) r.text += "  It does not parse: " + schema.problem + ".\n";
    Table table({"value", "label", "type", "default", "unit"});
    Json entries = Json::array();
    for (std::size_t i = 0; i < schema.entries.size(); ++i) {
        const SchemaEntry& e = schema.entries[i];
        const std::string label = hostsim::utf8(e.label);
        const std::string typeAndDefault = hostsim::utf8(e.typeAndDefault);
        const std::string defaultValue = hostsim::utf8(e.defaultValue());
        const std::string unit = hostsim::utf8(e.unit);
        const char type = static_cast<char>(e.type());
        table.row({std::to_string(i), label, typeName(type) + std::string(" (") + typeAndDefault + ")",
                   quoted(defaultValue), unit.empty() ? "(none)" : unit});
        entries.push(Json::object()
                         .set("value", Json(static_cast<unsigned>(i)))
                         .set("label", label)
                         .set("valueType", std::string(1, type))
                         .set("default", defaultValue)
                         .set("unit", unit));
    }
    r.text += table.render();
    r.json.set("raw", schema.raw).set("entries", entries);
    return r;
}

// The check is finished before describeCheck starts, so its reports are already inside the Checked
// value when the rules are looked up through the same session.
Report checkReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t language) {
    return describeCheck(session, kind, language, session.check(kind, values, language));
}

Report describeCheck(Session& session, std::uint16_t kind, std::uint16_t language, const Checked& checked) {
    // The session is needed even though the check is over: the rules come from it, and verdict has
    // it read each number again.
    const std::vector<LearnedRule> rules = validationRules(session, kind);
    Report r;
    r.text = field("language", languageText(language)) + field("typed", quoted(checked.before)) +
             field("after CtlValCompo", quoted(checked.after));
    for (const std::string& report : checked.reports) r.text += "  host window was shown: " + quoted(report) + "\n";
    r.json.set("kind", kind).set("language", languageJson(language)).set("typed", checked.before);
    r.json.set("written", checked.after).set("reports", reportsJson(checked.reports));
    r.json.set("raised", raisedJson(checked.raised));
    // The split comes before the test for a raise because that line states how many values were
    // typed against how many the rules reach.
    const std::vector<std::string> before = splitEntries(checked.before);
    if (checked.raised) {
        r.text += raisedLine(*checked.raised) + "  (" + std::to_string(before.size()) + " values; the rules of kind " +
                  std::to_string(kind) + " reach " + std::to_string(rules.size()) + ")\n";
    }
    // After a raise or a message in the host window, what was written back is not judged value by
    // value. "checks" is then null, while an empty typed list gives an empty array.
    if (checked.raised || !checked.reports.empty()) {
        r.json.set("checks", Json());
        return r;
    }
    const std::vector<std::string> after = splitEntries(checked.after);
    Table table({"value", "typed", "written back", "rule", "default", "outcome"});
    Json list = Json::array();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The plug-in may write back fewer values than were typed. A missing one shows as "(cut)"
        // and is null in the JSON; if a rule covers it, verdict calls it "changed".
        const std::string out = i < after.size() ? after[i] : "(cut)";
        // Rules belong to values by position. With two rules and four values, values 2 and 3 have
        // no rule and are listed as carried over without being compared.
        const bool checkedValue = i < rules.size();
        const std::string outcome = checkedValue ? verdict(session, rules[i], before[i], out) : "carried over";
        table.row({std::to_string(i), quoted(before[i]), quoted(out), checkedValue ? rules[i].text() : "none",
                   checkedValue ? quoted(rules[i].fallback) : "", outcome});
        list.push(Json::object()
                      .set("value", Json(static_cast<unsigned>(i)))
                      .set("typed", before[i])
                      .set("written", i < after.size() ? Json(out) : Json())
                      .set("rule", checkedValue ? Json(rules[i].text()) : Json())
                      .set("default", checkedValue ? Json(rules[i].fallback) : Json())
                      .set("outcome", outcome));
    }
    if (before.empty()) r.text += "  no value ends with \";\": the list is empty and the buffer was not written\n";
    if (!table.empty()) r.text += "\n" + table.render();
    r.json.set("checks", list);
    return r;
}

}  // namespace refhost
