// The demo: the road of three components from the palette to the solver, as a host walks
// it: attach, identity, palette, then for a rotary switch, a changeover and the DIL switch
// placing, schema, the values a user typed and their checking, the record's ParamTexts,
// the expansion, the control, and the connection points the solver finds joined.
#include "hostsim/text_conversion.h"
#include "refhost/examine/reports.h"
#include "refhost/output/text_table.h"

namespace refhost {
namespace {

// kind does double duty: it goes unchanged to the session's calls and also indexes the palette's
// item names. The heading shows kind + 1 as the palette entry, so kind 4 reads as entry 5.
struct Road {
    std::uint16_t kind;
    const char* typed;  // what the user types into the property editor
    const char* why;    // what the typed values show
};

// The components appear in the output in this order. Nothing ties why to typed, so a change to one
// value list needs its sentence changed by hand as well.
const Road kRoads[] = {
    {4, "3;24 V;0,5A;", "position 3, a voltage with a blank before its unit and a current with a decimal comma"},
    {0, "1;2.5;230V;abc;", "position 1 and a current the value-text library cannot read"},
    {3, "true;false;True;false;false;true;false;false;12V;100mA;",
     "contacts 1 and 6 open, and \"True\", which is not the exact text \"true\""},
};

// Appends text only. The step's JSON is left to the caller, which has to store it under a key of
// its own after each call, or it is missing from the JSON result.
void section(Report& demo, const std::string& title, const std::string& intro, const Report& step) {
    demo.text += heading(title);
    if (!intro.empty()) demo.text += "  " + intro + "\n\n";
    demo.text += step.text;
}

// Entries are numbered from 0, in the order the expansion receives them. The texts are quoted in
// the table but go into the JSON as they are.
void storedTexts(Report& r, const std::vector<std::string>& stored) {
    Table texts({"entry", "text"});
    Json storedJson = Json::array();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        texts.row({std::to_string(i), quoted(stored[i])});
        storedJson.push(stored[i]);
    }
    r.text +=
        heading("The record's ParamTexts") + "  The host keeps the checked values in the record:\n\n" + texts.render();
    r.json.set("paramTexts", storedJson);
}

// The connection points the expanded elements join.
void solverView(Report& r, Session& session, std::uint16_t kind, const Expansion& expansion) {
    // The component is placed again just to count its connection points. joinedPoints needs that
    // total besides the elements, and takes it as an int.
    const Joined joined = joinedPoints(expansion.elements, static_cast<int>(session.place(kind, 9).points.size()));
    r.text += heading("What the solver sees") + "  With these values the elements join the connection points\n    " +
              groupsText(joined.groups) + "\n";
    // The notes go into the text only; the JSON carries just the groups.
    for (const std::string& note : joined.notes) r.text += "  note: " + note + "\n";
    r.text += "  (refhost truth " + std::to_string(kind) + " shows every setting.)\n";
    r.json.set("groups", groupsJson(joined.groups));
}

// Each step feeds the next: the typed list is checked, the checked list is split into the stored
// texts, those are expanded into elements, and the elements show which points are joined. Moving a
// step before the one it reads from breaks this chain.
Report componentRoad(Session& session, const Road& road, const std::string& itemName, std::uint16_t language) {
    Report r;
    const std::string k = std::to_string(road.kind);
    const std::string title = itemName + " (kind " + k + ", palette entry " + std::to_string(road.kind + 1) + ")";
    // The rule is 8 columns longer than the title because the title line adds four characters on
    // each side. displayWidth measures the title, since a UTF-8 item name can have more bytes than
    // columns.
    r.text = "\n\n" + std::string(displayWidth(title) + 8, '=') + "\n==  " + title + "  ==\n" +
             std::string(displayWidth(title) + 8, '=') + "\n";
    r.json.set("kind", road.kind).set("name", itemName);

    const Report placed = placeReport(session, road.kind, language);
    section(r, "Placing it: MakeCompo", "The user drops the item on the circuit; the host hands over a new record.",
            placed);
    r.json.set("place", placed.json);

    const Report schema = schemaReport(session, road.kind, language);
    section(r, "Its parameters: GetValCompo", "The host's property editor asks which parameters the component has.",
            schema);
    r.json.set("schema", schema.json);

    // Checked once and kept, so that the description, the stored texts and the control below all
    // rest on the same result. From here on road.typed is no longer used, only checked.after.
    const Checked checked = session.check(road.kind, road.typed, language);
    const Report check = describeCheck(session, road.kind, language, checked);
    section(r, "The user types values: CtlValCompo", std::string("Typed: ") + road.why + ".", check);
    r.json.set("check", check.json);

    // The host stores the checked values, in order, as the record's parameter texts.
    const std::vector<std::string> stored = splitEntries(checked.after);
    storedTexts(r, stored);

    // The two zeros are the element counter and the free slot, which the sentence printed below
    // states in words; change them together. The expansion itself is kept because solverView needs
    // its elements later.
    const Expansion expansion = session.expand(road.kind, stored, 0, 0, language);
    const Report expand = describeExpansion(road.kind, language, expansion);
    section(r, "Simulation starts: InitParCompo",
            "The host's element counter is at 0 and its free slot is 0; the component becomes elements.", expand);
    r.json.set("expand", expand.json);

    // The control takes the checked values as one list, not split into texts like those given to
    // the expansion.
    const Report control = controlReport(session, road.kind, checked.after, language);
    section(r, "Its on-screen control: TypeCompoVisual", "", control);
    r.json.set("control", control.json);

    solverView(r, session, road.kind, expansion);
    return r;
}

}  // namespace

// Runs the steps that concern the whole plug-in first, then one road per entry of kRoads, all on
// the one session. Text and JSON grow side by side, and both follow the order of the calls.
Report demoReport(Session& session, const Options& options) {
    const std::uint16_t language = options.language;
    Report demo;
    demo.text =
        "Kovask, a component library of switches for a circuit simulator, driven here by the reference host\n"
        "through its exports, as the simulator would drive it.\n";
    const Report attach = attachReport(session, language);
    section(demo, "Load and attach: PElectro",
            "The host loads Kovask and the value-text library pelmorad, then introduces itself.", attach);
    demo.json.set("language", languageJson(language)).set("attach", attach.json);

    const Report identity = identityReport(session);
    section(demo, "Identity", "", identity);
    demo.json.set("identity", identity.json);

    const Report palette = catalogueReport(session, language);
    section(demo, "The palette: GetCompo, ImagCompo, PrintCompo",
            "One page, one item per component kind; the listing is what the host prints.", palette);
    demo.json.set("catalogue", palette.json);

    // Without a palette the list is empty, and each component below is then named "?" instead of
    // stopping the demo.
    const std::vector<std::u16string> items = session.palette(language).value_or(Catalogue()).items;
    Json roads = Json::array();
    for (const Road& road : kRoads) {
        // The bound matters because kRoads is fixed while the number of items comes from the
        // plug-in: with four items, kind 4 would read past the end.
        const std::string item = road.kind < items.size() ? hostsim::utf8(items[road.kind]) : "?";
        const Report one = componentRoad(session, road, item, language);
        // Added without section, because componentRoad has already written its own banner.
        demo.text += one.text;
        roads.push(one.json);
    }
    demo.json.set("components", roads);
    return demo;
}

}  // namespace refhost
