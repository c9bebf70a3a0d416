// The decimal separators under which the Until rules are tried, on each platform.
#pragma once

#include <functional>

namespace validation_test {

// Runs `rules` once for each separator the user may have, with it in force: under Windows
// the one of this run's prefix (a run prepared for "," has that one), natively "." and ","
// in turn, steered for the plug-in's look-up.
void forEachUserSeparator(const std::function<void(char16_t)>& rules);

}  // namespace validation_test
