/*
 * Builds the rules for a component kind, one for each checked value. The order matters, because
 * describeCheck pairs rules and values by index. The rules only describe the checks; nothing here
 * tests a value.
 */
#include "rules.h"

namespace refhost {

std::vector<ValueRule> validationRules(std::uint16_t kind) {
    const ValueRule voltage{"a value the value-text library reads, not negative (volts)", "0", true};
    const ValueRule current{"a value the value-text library reads, not negative (amperes)", "0", true};
    if (kind <= 2) {
        return {{"exactly 0 or exactly 1", "0", false},
                {"a decimal number of seconds, not negative", "5", false},
                voltage,
                current};
    }
    if (kind == 3) {
        std::vector<ValueRule> rules;
        // Contacts 1 to 8 take indexes 0 to 7, which puts voltage at 8 and current at 9.
        for (int k = 1; k <= 8; ++k) {
            rules.push_back({"contact " + std::to_string(k) + " open: exactly true or exactly false", "false", false});
        }
        rules.push_back(voltage);
        rules.push_back(current);
        return rules;
    }
    if (kind <= 7) {
        static const int kPositions[] = {12, 6, 4, 3};
        // Kinds up to 3 have already returned, so the index runs from 0 to 3; kind 5 allows 1 to
        // 6.
        return {{"a whole number from 1 to " + std::to_string(kPositions[kind - 4]), "1", false}, voltage, current};
    }
    // With no rules, all values of a kind above 7 count as carried over.
    return {};
}

}  // namespace refhost
