/*
 * Turns a switch's schema into rules that can be put into words. The schema type letter picks each
 * value's rule, and the schema default is kept as its fallback. validationRules then asks the
 * session for the control at the first value's default and, where that control describes a
 * position, puts a position rule in place of the first one. The wording is looked up only in
 * text(), so one list of rules serves every language.
 */
#include "refhost/examine/rules.h"

#include <optional>
#include <utility>

#include "hostsim/text_conversion.h"

namespace refhost {
namespace {

LearnedRule ruleOf(Word which, std::vector<std::string> range = {}, std::string unit = {}) {
    LearnedRule rule;
    rule.rule = which;
    rule.range = std::move(range);
    rule.unit = std::move(unit);
    return rule;
}

// The position's rule, from its control: 0 or 1 for a changeover, low to N for a rotary.
std::optional<LearnedRule> positionRule(const Control& control) {
    if (control.raised) return std::nullopt;
    if (control.type == 1) return ruleOf(Word::RuleZeroOrOne);
    // Both optionals are tested before they are read; a low of 1 and a value of 4 fill the places
    // with "1" and "4".
    if (control.type == 3 && control.low && control.value) {
        return ruleOf(Word::RuleRange, {std::to_string(static_cast<int>(*control.low)),
                                        std::to_string(static_cast<int>(*control.value))});
    }
    return std::nullopt;
}

LearnedRule typeRule(const SchemaEntry& entry) {
    if (entry.type() == u'b') return ruleOf(Word::RuleTrueFalse);
    if (entry.type() == u'i') return ruleOf(Word::RuleWhole);
    return ruleOf(Word::RuleNumber, {}, hostsim::utf8(entry.unit));
}

}  // namespace

std::string LearnedRule::text(std::uint16_t language) const {
    return word(language, rule, range) + (unit.empty() ? std::string() : " (" + unit + ")");
}

std::vector<LearnedRule> validationRules(Session& session, std::uint16_t kind) {
    const Schema schema = session.schema(kind, 9);
    std::vector<LearnedRule> rules;
    for (const SchemaEntry& entry : schema.entries) {
        LearnedRule rule = typeRule(entry);
        rule.fallback = hostsim::utf8(entry.defaultValue());
        rule.type = static_cast<char>(entry.type());
        rules.push_back(rule);
    }
    // The first value is the position wherever the component has a position control.
    if (!rules.empty()) {
        if (auto position = positionRule(session.control(kind, rules[0].fallback))) {
            // positionRule sets neither field, so both are copied before the type rule is
            // overwritten.
            position->fallback = rules[0].fallback;
            position->type = rules[0].type;
            rules[0] = *position;
        }
    }
    return rules;
}

}  // namespace refhost
