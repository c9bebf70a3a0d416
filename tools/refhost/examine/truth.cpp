/*
 * Builds the truth table of a switch. truthTable takes the settings from switchSettings, lays each
 * over the defaults, has the session expand the item with those values and reduces the elements to
 * groups of joined points. Joining does the reduction: it maps the pin pairs to points, merges
 * points in a union-find as it walks the elements, and reads the merged sets out at the end.
 * switchSettings also fills the control type, labels and setting name of the table it is given.
 * Elements that cannot be read leave a note and the walk goes on.
 */
#include "refhost/examine/truth.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "hostsim/text_conversion.h"

namespace refhost {
namespace {

class UnionFind {
public:
    explicit UnionFind(int size) : parent_(static_cast<std::size_t>(size)) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }
    // Each step hangs x on its grandparent, which shortens the path for later calls: with 0 under
    // 1 and 1 under 2, find(0) puts 0 directly under 2 and returns 2.
    int find(int x) {
        while (parent_[static_cast<std::size_t>(x)] != x) {
            x = parent_[static_cast<std::size_t>(x)] =
                parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(x)])];
        }
        return x;
    }
    // Roots are linked, not the points themselves, so whole sets merge; joining two points of one
    // set writes a root onto itself and changes nothing.
    void join(int a, int b) { parent_[static_cast<std::size_t>(find(a))] = find(b); }

private:
    std::vector<int> parent_;
};

using Pair = std::pair<std::uint16_t, std::uint8_t>;
Pair pairOf(const ElementPin& pin) { return {pin.number, pin.flag}; }

std::string describe(const Element& e) {
    return "element " + std::to_string(e.number) + " (slot " + std::to_string(e.slot) + ")";
}

// Every pair written beside a point names that point; a pair at two points is noted.
std::map<Pair, int> pairPoints(const std::vector<Element>& elements, std::vector<std::string>& notes) {
    std::map<Pair, int> pairPoint;
    for (const Element& e : elements) {
        for (const ElementPin& pin : e.pins) {
            if (pin.point < 0) continue;
            // emplace keeps the first point seen for a pair, so the order of the elements decides
            // which point counts; a later, different one only adds a note.
            const auto [where, fresh] = pairPoint.emplace(pairOf(pin), pin.point);
            if (!fresh && where->second != pin.point) {
                notes.push_back(describe(e) + ": pair (" + std::to_string(pin.number) + ", " +
                                std::to_string(pin.flag) + ") stands at points " + std::to_string(where->second) +
                                " and " + std::to_string(pin.point));
            }
        }
    }
    return pairPoint;
}

// The component's points, joined element by element where the element conducts.
class Joining {
public:
    // Keeps references to the elements and to out, so both must outlive this object. Notes about
    // pairs at two points are written to out here, before an element is walked.
    Joining(const std::vector<Element>& elements, int pointCount, Joined& out)
        : elements_(elements),
          pointCount_(pointCount),
          out_(out),
          pairPoint_(pairPoints(elements, out.notes)),
          points_(pointCount) {}

    void conduct(const Element& first) {
        if (first.type == 11) {
            const int a = pointOf(first, first.pins[0]);
            const int b = pointOf(first, first.pins[1]);
            if (first.values[0] == 0.0) join(a, b);
        } else if (first.type == 30000) {
            // Such an element is handled in the loop below when the walk reaches the first of its
            // circuit, so it is passed over without a note.
            if (first.pins[0].point < 0) return;  // not the first of a circuit
            const int common = pointOf(first, first.pins[0]);
            for (const Element& e : elements_) {
                // The first element is let in by its address, because its own pin 0 is tied to the
                // common point and need not carry the pair of its pin 1.
                const bool inCircuit = &e == &first || (e.type == 30000 && pairOf(e.pins[0]) == pairOf(first.pins[1]));
                // pointOf runs only for an element whose two values agree, so an untied pin 1 on
                // the others leaves no note.
                if (inCircuit && e.values[4] == e.values[0]) join(common, pointOf(e, e.pins[1]));
            }
        } else {
            out_.notes.push_back(describe(first) + ": element type " + std::to_string(first.type) +
                                 " is not one the reference host reads");
        }
    }

    // The groups of more than one point, in order.
    void collectGroups() {
        std::map<int, std::vector<int>> byRoot;
        // Points are visited in rising order, which leaves each group sorted.
        for (int p = 0; p < pointCount_; ++p) byRoot[points_.find(p)].push_back(p);
        for (auto& [root, group] : byRoot) {
            if (group.size() > 1) out_.groups.push_back(group);
        }
        // The map is ordered by root, and roots depend on how the joins were made: join(0, 8) and
        // join(1, 5) give roots 8 and 5, so 1-5 would come before 0-8. Sorting makes equal
        // connections compare equal.
        std::sort(out_.groups.begin(), out_.groups.end());
    }

private:
    // A point written on the pin wins over the pair map. A pin that leads to no point gives a note
    // and -1, which join ignores.
    int pointOf(const Element& e, const ElementPin& pin) {
        int point = pin.point;
        if (point < 0) {
            const auto found = pairPoint_.find(pairOf(pin));
            point = found == pairPoint_.end() ? -1 : found->second;
        }
        // The upper bound matters as much as the lower: the union-find holds pointCount_ entries
        // and does not check its index.
        if (point < 0 || point >= pointCount_) {
            out_.notes.push_back(describe(e) + ": a pin is tied to no point of the component");
            return -1;
        }
        return point;
    }
    void join(int a, int b) {
        if (a >= 0 && b >= 0) points_.join(a, b);
    }

    const std::vector<Element>& elements_;
    int pointCount_;
    Joined& out_;
    std::map<Pair, int> pairPoint_;
    UnionFind points_;
};

}  // namespace

Joined joinedPoints(const std::vector<Element>& elements, int pointCount) {
    Joined out;
    Joining joining(elements, pointCount, out);
    for (const Element& first : elements) joining.conduct(first);
    joining.collectGroups();
    return out;
}

std::string groupsText(const PointGroups& groups) {
    if (groups.empty()) return "none";
    std::string out;
    for (const auto& group : groups) {
        if (!out.empty()) out += ' ';
        for (std::size_t i = 0; i < group.size(); ++i) out += (i == 0 ? "" : "-") + std::to_string(group[i]);
    }
    return out;
}

std::vector<Setting> switchSettings(Session& session, std::uint16_t kind, std::uint16_t language, TruthTable& table) {
    const Schema schema = session.schema(kind, language);
    const std::vector<std::string> defaults = session.defaults(kind);
    const Control control = session.control(kind, defaults.empty() ? "" : defaults[0]);
    std::vector<Setting> settings;
    // Reads entries[0], so both branches that call it first check that the schema has an entry.
    // Setting controlType here is what makes the table positional.
    const auto positions = [&](int low, int high) {
        table.controlType = control.type;
        table.labels = {hostsim::utf8(schema.entries[0].label)};
        for (int p = low; p <= high; ++p) {
            settings.push_back({table.labels[0] + " " + std::to_string(p), {{0, std::to_string(p)}}});
        }
    };
    if (!control.raised && control.type == 1 && !schema.entries.empty()) {
        positions(0, 1);
    } else if (!control.raised && control.type == 3 && control.low && control.value && !schema.entries.empty()) {
        positions(static_cast<int>(*control.low), static_cast<int>(*control.value));
    } else {
        std::vector<std::size_t> booleans;
        for (std::size_t i = 0; i < schema.entries.size(); ++i) {
            if (schema.entries[i].type() == u'b') booleans.push_back(i);
        }
        for (const std::size_t i : booleans) table.labels.push_back(hostsim::utf8(schema.entries[i].label));
        // Bit k of the combination is the k-th Boolean, shown as its letter T or F.
        for (std::uint32_t combination = 0; combination < (1u << booleans.size()); ++combination) {
            Setting setting;
            for (std::size_t k = 0; k < booleans.size(); ++k) {
                const bool on = ((combination >> k) & 1u) != 0;
                setting.label += on ? 'T' : 'F';
                setting.values.emplace_back(booleans[k], on ? "true" : "false");
            }
            settings.push_back(setting);
        }
    }
    for (Setting& setting : settings) {
        // Values are compared as text, so a default of "1" matches position 1 but "1.0" would not.
        // A setting that changes nothing counts as the default, since all_of is true for an empty
        // range.
        setting.isDefault = std::all_of(setting.values.begin(), setting.values.end(), [&](const auto& value) {
            return value.first < defaults.size() && defaults[value.first] == value.second;
        });
    }
    for (const std::string& label : table.labels) table.settingName += (table.settingName.empty() ? "" : ",") + label;
    return settings;
}

TruthTable truthTable(Session& session, std::uint16_t kind, std::uint16_t language) {
    TruthTable table;
    table.kind = kind;
    table.pointCount = static_cast<int>(session.place(kind, 9).points.size());
    const std::vector<std::string> defaults = session.defaults(kind);
    for (const Setting& setting : switchSettings(session, kind, language, table)) {
        // Each row starts from a fresh copy of the defaults, so values from one setting do not
        // carry over into the next.
        std::vector<std::string> values = defaults;
        for (const auto& [index, text] : setting.values) {
            if (index < values.size()) values[index] = text;
        }
        const Expansion expansion = session.expand(kind, values, 0, 0, 9);
        // An expansion that raised still gets its row, with the raised code beside whatever its
        // elements join, so rows and settings stay in step.
        table.rows.push_back(
            {setting, joinedPoints(expansion.elements, table.pointCount), expansion.reports, expansion.raised});
    }
    return table;
}

}  // namespace refhost
