/*
 * Joins the broken calls collected since the last take into one mask and one text; `what` serves
 * when none matches.
 */
#include "refhost/validate/checks/convention.h"

namespace refhost::validate {

std::pair<std::uint32_t, std::string> brokenConvention(std::uint32_t mask, const std::string& what,
                                                       const FloatingPoint& /*before*/) {
    std::pair<std::uint32_t, std::string> found{0, {}};
    // Taking empties the list, so calls with no bit in `mask` are dropped for good.
    for (const BrokenCall& b : takeBrokenCalls()) {
        if ((b.problems & mask) == 0) continue;
        found.first |= b.problems & mask;
        found.second += (found.second.empty() ? "" : "; ") + problemsShown(b, mask) + ", by " + b.exportName;
    }
    if (found.second.empty()) found.second = what;
    return found;
}

const char* conventionUnwatched() { return nullptr; }

}  // namespace refhost::validate
