// What each connection point of a switch is for, read from its truth table rather than from
// a second description of the switches: a point that every position joins to another is a
// pole's or circuit's common point, a point joined to a common point closes to it in the
// settings where that happens, and the two points a Boolean contact joins when it alone is
// closed are that contact's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/examine/sheet_words.h"
#include "refhost/examine/truth.h"
#include "refhost/output/json.h"

namespace refhost {

struct PointRole {
    enum class What { None, Common, Closes, Contact };
    int point = 0;
    What what = What::None;
    int of = 0;                         // the pole, circuit or contact, from 0
    int with = -1;                      // Closes: the common point; Contact: the contact's other point
    std::vector<std::string> settings;  // Closes: the settings it is joined in
    std::vector<std::size_t> rows;      // and their rows in the truth table
};

// One role per connection point, in point order.
std::vector<PointRole> pointRoles(const TruthTable& table);

// What a pole, circuit or contact is called on this switch: "pole", "circuit", "contact".
std::string unitName(const TruthTable& table);

// The role in words of `language`, e.g. "pole 1: common terminal", "pole 1: normally closed
// (NC), connected to point 0 at Position 0 — the default"; `label` shows a plug-in text (the
// setting and parameter names), so that a page can mark it.
std::string roleText(const PointRole& role, const TruthTable& table,
                     const std::function<std::string(std::string_view)>& label, std::uint16_t language = 9);

// A setting's label as `label` shows it, marked where it is the default.
std::string settingText(const Setting& setting, const std::function<std::string(std::string_view)>& label,
                        std::uint16_t language);

Json roleJson(const PointRole& role, const TruthTable& table);

}  // namespace refhost
