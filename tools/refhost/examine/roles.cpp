/*
 * Works out what each connection point does by comparing which points are joined in each setting
 * of a truth table, then puts the result into words or JSON. pointRoles makes one role per point
 * and lets either positionalRoles or contactRoles fill them in, depending on the kind of switch.
 * roleText and roleJson need the same table again, because a role refers to its labels and rows by
 * index. Nothing is kept between calls.
 */
#include "refhost/examine/roles.h"

#include <algorithm>

namespace refhost {
namespace {

bool joined(const TruthRow& row, int point) {
    return std::any_of(row.joined.groups.begin(), row.joined.groups.end(), [&](const std::vector<int>& group) {
        return std::find(group.begin(), group.end(), point) != group.end();
    });
}

// The pointer leads into the row itself, so it is good only as long as the table is unchanged.
// Null means the point is joined to nothing in this setting.
const std::vector<int>* groupOf(const TruthRow& row, int point) {
    for (const std::vector<int>& group : row.joined.groups) {
        if (std::find(group.begin(), group.end(), point) != group.end()) return &group;
    }
    return nullptr;
}

// A position switch: the common points are those every setting joins; the others close to
// the common point they share a group with.
void positionalRoles(const TruthTable& table, std::vector<PointRole>& roles) {
    // Two passes are needed: a point can be matched to its common point only when all the common
    // points are known.
    std::vector<int> commons;
    for (PointRole& role : roles) {
        const bool always = std::all_of(table.rows.begin(), table.rows.end(),
                                        [&](const TruthRow& row) { return joined(row, role.point); });
        // With a single setting each joined point would pass as common, and with no rows
        // std::all_of is true for every point. Neither shows a point that stays joined while
        // others change, so no common is named and no closing point follows from it.
        if (always && table.rows.size() > 1) {
            role.what = PointRole::What::Common;
            role.of = static_cast<int>(commons.size());
            commons.push_back(role.point);
        }
    }
    for (PointRole& role : roles) {
        if (role.what == PointRole::What::Common) continue;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TruthRow& row = table.rows[r];
            const std::vector<int>* group = groupOf(row, role.point);
            if (group == nullptr) continue;
            for (std::size_t c = 0; c < commons.size(); ++c) {
                if (std::find(group->begin(), group->end(), commons[c]) == group->end()) continue;
                // If point 0 is common and setting "2" joins {0,2}, point 2 closes to point 0
                // there. Each further setting adds its label and row number, kept in step, while
                // of and with hold the latest match.
                role.what = PointRole::What::Closes;
                role.of = static_cast<int>(c);
                role.with = commons[c];
                role.settings.push_back(row.setting.label);
                role.rows.push_back(r);
            }
        }
    }
}

// Boolean contacts: the setting where contact k alone is closed (its letter alone F) joins
// the two points of contact k.
void contactRoles(const TruthTable& table, std::vector<PointRole>& roles) {
    for (std::size_t k = 0; k < table.labels.size(); ++k) {
        std::string alone(table.labels.size(), 'T');
        alone[k] = 'F';
        for (const TruthRow& row : table.rows) {
            // A contact gets its points only when its setting joins exactly one pair. If it joins
            // nothing, or three points together, the contact is passed over and no role is
            // guessed.
            if (row.setting.label != alone || row.joined.groups.size() != 1 || row.joined.groups[0].size() != 2)
                continue;
            const std::vector<int>& pair = row.joined.groups[0];
            for (int side = 0; side < 2; ++side) {
                // Point numbers serve as indexes here, so they must lie below table.pointCount.
                // For contact 1 and the pair {2,3}, point 2 gets with = 3 and point 3 gets with =
                // 2, both with of = 1.
                PointRole& role = roles[static_cast<std::size_t>(pair[static_cast<std::size_t>(side)])];
                role.what = PointRole::What::Contact;
                role.of = static_cast<int>(k);
                role.with = pair[static_cast<std::size_t>(1 - side)];
            }
        }
    }
}

// Poles are numbered from 1, circuits lettered from A as their common stubs are.
std::string unitLabel(const TruthTable& table, int of, std::uint16_t language) {
    // Index 0 becomes "A" and 1 becomes "B", a single letter, which covers 26 circuits. The other
    // control types count from 1, so the same index 0 reads "1".
    if (table.controlType == 3) return word(language, Word::UnitCircuit, {std::string(1, static_cast<char>('A' + of))});
    return word(language, table.controlType == 1 ? Word::UnitPole : Word::UnitContact, {std::to_string(of + 1)});
}

}  // namespace

std::vector<PointRole> pointRoles(const TruthTable& table) {
    std::vector<PointRole> roles(static_cast<std::size_t>(table.pointCount));
    // Each role stands at the index of its own point; contactRoles relies on this to find a role
    // by point number.
    for (std::size_t p = 0; p < roles.size(); ++p) roles[p].point = static_cast<int>(p);
    if (table.positional()) {
        positionalRoles(table, roles);
    } else {
        contactRoles(table, roles);
    }
    return roles;
}

// These are fixed words for the JSON, chosen by the same control types as in unitLabel but
// independent of the report's language.
std::string unitName(const TruthTable& table) {
    return table.controlType == 1 ? "pole" : table.controlType == 3 ? "circuit" : "contact";
}

std::string roleText(const PointRole& role, const TruthTable& table,
                     const std::function<std::string(std::string_view)>& label, std::uint16_t language) {
    const std::string unit = unitLabel(table, role.of, language);
    switch (role.what) {
        case PointRole::What::Common:
            return word(language, Word::RoleCommon, {unit});
        case PointRole::What::Closes: {
            std::string settings;
            bool atDefault = false;
            // The row numbers are used here rather than the stored labels, because only the
            // table's Setting says whether it is the default.
            for (const std::size_t r : role.rows) {
                const Setting& setting = table.rows[r].setting;
                atDefault = atDefault || setting.isDefault;
                settings += (settings.empty() ? "" : ", ") + settingText(setting, label, language);
            }
            // A changeover pole's terminal closed at the default position is its normally closed side.
            const Word which = table.controlType != 1 ? Word::RoleCloses
                               : atDefault            ? Word::RoleNormallyClosed
                                                      : Word::RoleNormallyOpen;
            return word(language, which, {unit, std::to_string(role.with), settings});
        }
        case PointRole::What::Contact:
            return word(language, Word::RoleContact,
                        {unit, label(table.labels[static_cast<std::size_t>(role.of)]), std::to_string(role.with)});
        case PointRole::What::None:
            break;
    }
    return word(language, Word::RoleNone);
}

// The caller's label function can put the setting's name into other words first; the mark for the
// default is then wrapped around the finished text.
std::string settingText(const Setting& setting, const std::function<std::string(std::string_view)>& label,
                        std::uint16_t language) {
    const std::string shown = word(language, Word::SettingShown, {label(setting.label)});
    return setting.isDefault ? word(language, Word::DefaultMark, {shown}) : shown;
}

Json roleJson(const PointRole& role, const TruthTable& table) {
    // The list is indexed by the value of PointRole::What, so its order must follow that
    // enumeration.
    static const char* const kWords[] = {"none", "common", "closes", "contact"};
    Json settings = Json::array();
    for (const std::string& s : role.settings) settings.push(s);
    // A point without a role belongs to no unit, so both its part and its index are null.
    const bool none = role.what == PointRole::What::None;
    return Json::object()
        .set("point", role.point)
        .set("role", kWords[static_cast<int>(role.what)])
        .set("part", none ? Json() : Json(unitName(table)))
        .set("index", none ? Json() : Json(role.of))
        .set("with", role.with < 0 ? Json() : Json(role.with))
        .set("settings", settings);
}

}  // namespace refhost
