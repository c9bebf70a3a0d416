// One kind's answers, in every language the host knows: the record MakeCompo writes, the
// schema, CtlValCompo on a table of value lists made from the schema (the defaults, each
// value's edges and bad forms, too few and one more), InitParCompo on the defaults and on
// probe values, and the position control; the schema and a value list cut at small
// capacities.
#include <algorithm>

#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/languages.h"
#include "hostsim/text_conversion.h"
#include "refhost/compare/questions.h"
#include "refhost/examine/reports.h"
#include "refhost/host/host_reading.h"

namespace refhost::compare::groups {
namespace {

// The values tried in place of one default, by the schema's type letter: each rule's edges,
// what a user mistypes, and forms the value-text library rewrites.
std::vector<std::string> probesOf(char type) {
    switch (type) {
        case 'i':
            return {"0", "1", "2", "3", "4", "6", "7", "12", "13", "-1", " 2", "+2", "x", ""};
        case 'b':
            return {"true", "false", "True", "1", " true", ""};
        case 'f':
            return {"0", "5", "-3", "abc", "24 V", "0,5A", "1.5", "1e3", ""};
        // Also where the '?' lands that kind() pads with, so a value the schema gives no type
        // still gets these two probes.
        default:
            return {"x", ""};
    }
}

// `name` becomes the question's text in the snapshot and `list` is what CtlValCompo is handed, so
// two rows with one name could not be told apart there.
struct CheckedList {
    std::string name;
    std::string list;
};

// The lists CtlValCompo is asked to check.
std::vector<CheckedList> checkTable(const std::vector<std::string>& defaults, const std::string& types) {
    // For two defaults of types 'i' and 'b' the table has 25 rows: the defaults, 14 + 6 probes,
    // two shortened lists and the two malformed ones at the end.
    std::vector<CheckedList> table{{"the defaults", valueList(defaults)}};
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        // Needs `types` to be at least as long as `defaults`; kind() sees to that before it calls.
        for (const std::string& probe : probesOf(types[i])) {
            // Starts again from the defaults for each probe, so one value differs at a time: with
            // defaults "1" and "true", probe "false" at i = 1 gives "1;false;".
            std::vector<std::string> values = defaults;
            values[i] = probe;
            table.push_back({"value " + std::to_string(i) + " = \"" + probe + "\"", valueList(values)});
        }
    }
    // Without this guard `end() - 1` would step before the start of an empty vector. A kind with
    // one default gives an empty list as its "one value short".
    if (!defaults.empty()) {
        const std::vector<std::string> shorter(defaults.begin(), defaults.end() - 1);
        table.push_back({"one value short", valueList(shorter)});
        const std::string whole = valueList(defaults);
        table.push_back({"no \";\" after the last value", whole.substr(0, whole.size() - 1)});
    }
    table.push_back({"one value more", valueList(defaults) + "xyz;"});
    table.push_back({"no \";\" at all", "abc"});
    return table;
}

// Unlike CheckedList this keeps the values apart, because Session::expand takes them as a vector
// and not as one joined list.
struct ParamList {
    std::string name;
    std::vector<std::string> texts;
};

// The ParamTexts InitParCompo is asked to expand.
std::vector<ParamList> expansionTable(const std::vector<std::string>& defaults, const std::string& types) {
    std::vector<std::string> changed = defaults;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        // A boolean is turned against its own default, "true" to "false" and anything else to
        // "true"; the other types get a fixed text that does not depend on the default.
        changed[i] = types[i] == 'i' ? "2" : types[i] == 'b' ? (defaults[i] == "true" ? "false" : "true") : "2.5";
    }
    std::vector<ParamList> table{{"the defaults", defaults}, {"every value changed", changed}};
    table.push_back({"every value unreadable", std::vector<std::string>(defaults.size(), "x")});
    if (!defaults.empty()) table.push_back({"one value short", {defaults.begin(), defaults.end() - 1}});
    return table;
}

// The counter and slot each expansion here starts from. Both are above zero, so a number counted
// from the start value reads differently from one counted from 0.
constexpr std::uint16_t kCounter = 100;
constexpr std::uint16_t kSlot = 7;

// The pin's number is given as a distance from kCounter: number 102, flag 1, point 3 reads "(c+2,
// 1) at point 3". A negative point means the pin has no connection point of its own.
std::string pinText(const ElementPin& pin) {
    return "(" + relative("c", kCounter, pin.number) + ", " + std::to_string(pin.flag) + ") " +
           (pin.point < 0 ? "tied through its pair" : "at point " + std::to_string(pin.point));
}

// Elements and pins are measured against kSlot and kCounter, so the expansion passed in must have
// been started with those two values. The counter and slot handed back are measured against the
// values the expansion itself recorded.
Facts expansionFacts(const Expansion& e) {
    FactList facts;
    facts.add("result", resultJson(e.result, e.raised)).add("raised", raisedFact(e.raised));
    facts.add("reports", reportsFact(e.reports));
    facts.add("counter handed back", relative("c", e.counterBefore, e.counterAfter));
    facts.add("slot handed back", relative("s", e.slotBefore, e.slotAfter));
    facts.add("elements", static_cast<int>(e.elements.size()));
    for (std::size_t i = 0; i < e.elements.size(); ++i) {
        const Element& el = e.elements[i];
        const std::string n = "element " + std::to_string(i);
        facts.add(n, "slot " + relative("s", kSlot, el.slot) + ", number " + relative("c", kCounter, el.number) +
                         ", type " + std::to_string(el.type) + ", component " + std::to_string(el.componentIndex) +
                         ", reserved " + std::to_string(el.reserved) + ", " + std::to_string(el.pinCount) + " pins");
        // Both pins are written out whatever the element's pin count says; the count is part of
        // the fact above, so a mismatch between the two stays visible.
        for (int p = 0; p < 2; ++p) {
            // The tag is mentioned only when it differs from the record tag, which keeps the usual
            // pin text short.
            facts.add(n + " pin " + std::to_string(p),
                      pinText(el.pins[p]) + (el.pins[p].tag == hostsim::element::kRecordTag ? "" : ", tag changed"));
        }
        std::string values;
        for (const double v : el.values) values += (values.empty() ? "" : " ") + number(v);
        facts.add(n + " values", values);
    }
    facts.add("the slot after the last element", e.pastLastWritten ? "written" : "untouched");
    return facts.take();
}

// Session::control takes no language, so the schema call before it is the only place `language`
// comes in. Dropping that call or moving it after the control would change what the question asks.
Facts controlFacts(Session& session, std::uint16_t kind, std::uint16_t language, const std::string& position) {
    (void)session.schema(kind, language);
    const Control c = session.control(kind, position);
    // An absent value becomes null and not 0, so a field that was not read cannot be mistaken for
    // one that holds zero.
    const auto optional = [](const auto& v) { return v ? Json(*v) : Json(); };
    FactList facts;
    // The type is a plain field with no absent state, so whether the call raised decides if it is
    // given or null.
    facts.add("type", c.raised ? Json() : Json(c.type)).add("raised", raisedFact(c.raised));
    facts.add("low", optional(c.low)).add("position or positions", optional(c.value));
    facts.add("colour", c.colour ? Json(static_cast<std::int64_t>(*c.colour)) : Json());
    facts.add("step", optional(c.step));
    facts.add("style", c.style ? Json(static_cast<int>(*c.style)) : Json());
    facts.add("byte 34", c.byte34 ? Json(static_cast<int>(*c.byte34)) : Json());
    facts.add("label", optional(c.label));
    facts.add("byte 98", c.byte98 ? Json(static_cast<int>(*c.byte98)) : Json());
    return facts.take();
}

Facts placeFacts(Session& session, std::uint16_t kind, std::uint16_t language) {
    const Placed p = session.place(kind, language);
    FactList facts;
    facts.add("result", resultJson(p.result, p.raised)).add("raised", raisedFact(p.raised));
    facts.add("name", hostsim::utf8(p.name)).add("flags", static_cast<int>(p.flagsAfter));
    facts.add("symbol size", std::to_string(p.width) + " x " + std::to_string(p.height));
    facts.add("connection points", static_cast<int>(p.points.size()));
    // Each fact is named by the point's own number and not by its place in the list, so renumbered
    // points show up as different facts.
    for (const Point& point : p.points) {
        facts.add("connection point " + std::to_string(point.number),
                  "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")");
    }
    return facts.take();
}

Facts checkFacts(Session& session, std::uint16_t kind, std::uint16_t language, const std::string& list) {
    const Checked c = session.check(kind, list, language);
    return FactList()
        .add("written", c.after)
        .add("raised", raisedFact(c.raised))
        .add("reports", reportsFact(c.reports))
        .take();
}

// `capacity` must be at least 1, or `capacity - 1` wraps round; addCuts skips 0 for this reason.
// The text is read back even when the call raised, so a partial write is recorded too.
template <class Call>
Facts cutText(std::size_t capacity, const std::u16string& initial, Call call) {
    // One unit is kept for the terminator: the seven units of "1;true;" at capacity 7 start as
    // "1;true", and at capacity 1 the buffer starts empty.
    const hostsim::TextBuffer buffer(capacity, initial.substr(0, capacity - 1));
    const auto raised = hostsim::catchRaised([&] { call(buffer.address(), capacity); });
    return FactList().add("raised", raisedFact(raised)).add("text", reading::text(buffer)).take();
}

// The schema and the defaults' value list at capacities 1, 2 and one short.
void addCuts(std::vector<Question>& out, Session& session, std::uint16_t kind, const std::string& list) {
    const hostsim::Exports& api = session.plugin().api();
    // Measured in UTF-16 units because the buffer's capacity counts those. The length leaves out
    // the terminator, so using it as a capacity is exactly one unit too few.
    const std::size_t schemaLength = hostsim::utf16(session.schema(kind, 9).raw).size();
    const std::u16string values = hostsim::utf16(list);
    const int k = kind;
    for (const bool schema : {true, false}) {
        const std::size_t length = schema ? schemaLength : values.size();
        for (const std::size_t capacity : {std::size_t{1}, std::size_t{2}, length}) {
            // A length of 0 means there is no text to cut, and cutText cannot take a capacity of
            // 0.
            if (capacity == 0) continue;
            // The question is the same for any length; the capacity itself is a fact.
            const std::string question =
                (capacity == length ? "capacity one short" : "capacity " + std::to_string(capacity)) +
                (schema ? "" : ", the defaults");
            // The question is asked after this function has returned, so the values are captured
            // by copy. `api` is held by reference and needs the session to outlive the questions.
            out.push_back(
                {{.call = schema ? "GetValCompo" : "CtlValCompo", .kind = k, .language = 9, .question = question},
                 [&api, schema, capacity, values, kind] {
                     // GetValCompo only fills the buffer, so it starts empty; CtlValCompo checks
                     // what the buffer already holds, so it starts with the list, cut to fit.
                     Facts facts = schema ? cutText(capacity, u"",
                                                    [&](hostsim::Slot b, std::size_t c) {
                                                        api.GetValCompo(b, static_cast<hostsim::Slot>(c), kind, 9);
                                                    })
                                          : cutText(capacity, values, [&](hostsim::Slot b, std::size_t c) {
                                                api.CtlValCompo(b, static_cast<hostsim::Slot>(c), kind, 9, 0, 0, 0);
                                            });
                     // Put in front so that the capacity is read before the raised code and the
                     // text it explains.
                     facts.insert(facts.begin(), {"capacity", factValue(static_cast<std::int64_t>(capacity))});
                     return facts;
                 }});
        }
    }
}

}  // namespace

// Building the list already calls the library for the defaults and the schema, since the questions
// depend on them; the other calls wait until a question's `ask` runs. The closures keep a pointer
// to `session`, which must outlive them.
std::vector<Question> kind(Session& session, std::uint16_t kind) {
    const std::vector<std::string> defaults = session.defaults(kind);
    std::string types;
    for (const SchemaEntry& e : session.schema(kind, 9).entries) types += static_cast<char>(e.type());
    // Makes one type letter per default, so that the tables can index `types` by value: missing
    // letters become '?', surplus ones are dropped.
    types.resize(defaults.size(), '?');
    Session* s = &session;
    const int k = kind;
    std::vector<Question> out;
    for (const std::uint16_t language : hostsim::kLanguages) {
        const int l = language;
        out.push_back({{.call = "MakeCompo", .kind = k, .language = l, .question = "one record"},
                       [s, kind, language] { return placeFacts(*s, kind, language); }});
        out.push_back(
            {{.call = "GetValCompo", .kind = k, .language = l, .question = "capacity 5000"}, [s, kind, language] {
                 const Schema schema = s->schema(kind, language);
                 return FactList().add("raised", raisedFact(schema.raised)).add("text", schema.raw).take();
             }});
        for (const CheckedList& v : checkTable(defaults, types)) {
            // The list is copied into the closure because the table it comes from is gone once
            // this loop ends.
            out.push_back({{.call = "CtlValCompo", .kind = k, .language = l, .question = v.name},
                           [s, kind, language, list = v.list] { return checkFacts(*s, kind, language, list); }});
        }
        for (const ParamList& p : expansionTable(defaults, types)) {
            out.push_back({{.call = "InitParCompo", .kind = k, .language = l, .question = p.name},
                           [s, kind, language, texts = p.texts] {
                               return expansionFacts(s->expand(kind, texts, kCounter, kSlot, language));
                           }});
        }
        // The default first, as a placed component holds it, then the edges and bad forms.
        const std::vector<std::pair<std::string, std::string>> positions{
            {"the default", defaults.empty() ? "" : defaults[0]},
            {"\"1\"", "1"},
            {"\"2\"", "2"},
            {"\"0\"", "0"},
            {"\"13\"", "13"},
            {"\"-1\"", "-1"},
            {"\"x\"", "x"},
            {"empty", ""}};
        // Only the first default is used as a position, and a kind without defaults asks with an
        // empty text instead.
        for (const auto& named : positions) {
            out.push_back(
                {{.call = "TypeCompoVisual",
                  .kind = k,
                  .language = l,
                  .question = "position " + named.first + ", after GetValCompo"},
                 [s, kind, language, position = named.second] { return controlFacts(*s, kind, language, position); }});
        }
    }
    // Outside the language loop: the cuts are asked in language 9 alone.
    addCuts(out, session, kind, valueList(defaults));
    // The defaults into an element array that ends where its elements end, and one entry
    // before: the bytes past its end are a guard page.
    for (const int short_ : {0, 1}) {
        out.push_back({{.call = "InitParCompo",
                        .kind = k,
                        .language = 9,
                        .question = short_ == 0 ? "the defaults, an element array as long as its elements"
                                                : "the defaults, an element array one entry short"},
                       [s, kind, defaults, short_] {
                           // A first expansion, with no array length given, only counts the
                           // elements; its other facts are dropped. It runs inside the question,
                           // so a crash in it costs this answer and not the building of the list.
                           const auto written = s->expand(kind, defaults, kCounter, kSlot, 9).elements.size();
                           // The elements start at kSlot, so three of them need 7 + 3 = 10
                           // entries, and the short array has 9. With no elements the short array
                           // still has 6, so the subtraction cannot wrap.
                           const auto entries = static_cast<std::uint32_t>(kSlot + written) - short_;
                           return expansionFacts(s->expand(kind, defaults, kCounter, kSlot, 9, entries));
                       }});
    }
    return out;
}

}  // namespace refhost::compare::groups
