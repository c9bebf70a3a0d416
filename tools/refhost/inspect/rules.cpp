/*
 * Turns the plug-in's schema and position control into one English phrase per value. Every schema
 * entry first gets a text from its type letter; the first one is then replaced where the control
 * gives a more exact rule.
 */
#include "refhost/inspect/rules.h"

namespace refhost {
namespace {

// An empty result means the control adds nothing, and the caller keeps the text from the type
// letter.
std::string positionRule(const Control& control) {
    if (control.raised) return "";
    if (control.type == 1) return "exactly 0 or 1";
    if (control.type == 3 && control.low && control.value) {
        return "a whole number, " + std::to_string(static_cast<int>(*control.low)) + " to " +
               std::to_string(static_cast<int>(*control.value));
    }
    return "";
}

std::string typeRule(const SchemaEntry& entry) {
    if (entry.type == 'b') return "exactly true or false";
    if (entry.type == 'i') return "a whole number";
    return "a number, not negative" + (entry.unit.empty() ? std::string() : " (" + entry.unit + ")");
}

}  // namespace

std::vector<ValueRule> validationRules(Session& session, std::uint16_t kind) {
    const Schema schema = session.schema(kind, 9);
    std::vector<ValueRule> rules;
    for (const SchemaEntry& entry : schema.entries) {
        rules.push_back({.text = typeRule(entry), .fallback = entry.defaultValue, .type = entry.type});
    }
    // The first value is the position wherever the component has a position control.
    if (!rules.empty()) {
        // The control is looked up with the first entry's default, hence the check for an empty
        // schema.
        const std::string position = positionRule(session.control(kind, rules[0].fallback));
        if (!position.empty()) rules[0].text = position;
    }
    return rules;
}

}  // namespace refhost
