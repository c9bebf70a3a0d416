// The checks the plug-in makes of the values a user types, as a user reads them. The host
// learns them from the plug-in itself: each value's type and default from the schema, the
// range of the position from the position control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refhost/examine/sheet_words.h"
#include "refhost/host/session.h"

namespace refhost {

// The rule of one value as the host learned it from the plug-in's answers, with what it
// takes to say it in words; the plug-in's own rules stay in its kinds table.
struct LearnedRule {
    Word rule = Word::RuleNumber;    // "exactly 0 or 1", "a whole number, {0} to {1}", ...
    std::vector<std::string> range;  // the places of a range: its lowest and highest value
    std::string unit;                // a number's unit, as the schema gives it
    std::string fallback;            // what replaces a value that fails: the schema's default
    char type = '?';                 // the schema's type letter: f, b or i

    // The rule in words of `language`: "a number, not negative (V)".
    [[nodiscard]] std::string text(std::uint16_t language = 9) const;
};

// The rules of `kind`'s values in list order; values after them are carried over.
std::vector<LearnedRule> validationRules(Session& session, std::uint16_t kind);

}  // namespace refhost
