// The checks the plug-in makes of the values a user types, as a user reads them. The host
// learns them from the plug-in itself: each value's type and default from the schema, the
// range of the position from the position control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refhost/host/session.h"

namespace refhost {

struct ValueRule {
    std::string text;      // "exactly 0 or 1"
    std::string fallback;  // what replaces a value that fails: the schema's default
    char type = '?';       // the schema's type letter: f, b or i
};

// The rules of `kind`'s values in list order; values after them are carried over.
std::vector<ValueRule> validationRules(Session& session, std::uint16_t kind);

}  // namespace refhost
