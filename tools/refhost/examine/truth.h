// What the solver would see: which connection points the expanded elements join. The
// reading of the element types is the reference host's own:
//   - a pin with a point of 0 or more is tied to that point; a pin with point -1 is tied
//     to the point of the pin of another element that carries the same (number, flag) pair;
//   - a type 11 contact joins the points of its two pins when its State is 0.0;
//   - a type 30000 element whose pin 0 is tied to a point starts a rotary circuit, whose
//     common point is that point; the type 30000 elements whose pin 0 carries the pair of
//     its pin 1 belong to the circuit with it, and the one of them whose PositionNumber
//     equals its State joins the common point to the point of its own pin 1.
// The groups come from a union-find over the pins, pairs, points and values as written.
#pragma once

#include <string>
#include <vector>

#include "refhost/host/session.h"

namespace refhost {

using PointGroups = std::vector<std::vector<int>>;  // each sorted, two points or more

struct Joined {
    PointGroups groups;
    std::vector<std::string> notes;  // what could not be read the documented way
};

Joined joinedPoints(const std::vector<Element>& elements, int pointCount);

// "0-8 1-9" or "none".
std::string groupsText(const PointGroups& groups);

// One setting of a switch: the parameter values it changes from the defaults.
struct Setting {
    std::string label;                                        // "Position 3", "TFFFFFFF"
    std::vector<std::pair<std::size_t, std::string>> values;  // parameter index, text
    bool isDefault = false;                                   // the values are the defaults
};

struct TruthRow {
    Setting setting;
    Joined joined;
    std::vector<std::string> reports;
    std::optional<std::uint32_t> raised;
};

struct TruthTable {
    std::uint16_t kind = 0;
    int pointCount = 0;
    std::int32_t controlType = 0;  // the position control's type: 1 changeover, 3 rotary, 0 none
    // What the settings vary: the position parameter's label, or the Boolean parameters'
    // labels (then every combination of them is a setting, bit k the k-th label).
    std::vector<std::string> labels;
    std::string settingName;  // the labels joined by ","
    std::vector<TruthRow> rows;
    [[nodiscard]] bool positional() const { return controlType != 0; }
};

// The settings of `kind` as the plug-in describes them, the labels from its schema in
// `language`: the position control's range (0 and 1 for control type 1, low to N for type
// 3), or else every combination of the schema's Boolean parameters.
std::vector<Setting> switchSettings(Session& session, std::uint16_t kind, std::uint16_t language, TruthTable& table);

TruthTable truthTable(Session& session, std::uint16_t kind, std::uint16_t language = 9);

}  // namespace refhost
