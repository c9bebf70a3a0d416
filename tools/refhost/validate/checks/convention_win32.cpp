#include "refhost/validate/checks/convention.h"

namespace refhost::validate {

std::pair<std::uint32_t, std::string> brokenConvention(std::uint32_t mask, const std::string& what,
                                                       const FloatingPoint& /*before*/) {
    std::pair<std::uint32_t, std::string> found{0, what};
    for (const BrokenCall& b : takeBrokenCalls()) {
        found.first |= b.problems & mask;
        if ((b.problems & mask) != 0) found.second = b.exportName;
    }
    return found;
}

const char* conventionUnwatched() { return nullptr; }

}  // namespace refhost::validate
