// The checks the plug-in makes of the values a user types, as a user reads them: the
// reference host explains with them what became of each value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace refhost {

struct ValueRule {
    std::string text;      // "exactly 0 or 1"
    std::string fallback;  // what replaces a value that fails
    bool electrical;       // read and rewritten by the value-text library
};

// The rules of `kind`'s values in list order; values after them are carried over.
std::vector<ValueRule> validationRules(std::uint16_t kind);

}  // namespace refhost
